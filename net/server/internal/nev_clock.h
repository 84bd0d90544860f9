// Seconds since 1970 as a double, the time every server record keeps.
#pragma once

double NEV_now();
