// The program: everything it does is the application framework's.
#include "platform/ui/app/zqp_application_main.h"

int main(int argc, char **argv) { return ZQP_application_main(argc, argv); }
