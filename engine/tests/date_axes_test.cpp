// Date axis and grid sources: calendar tick runs, their cut and archive;
// the unit and increment chosen for a span.
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/text/kof_date.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace date_axes_test {

namespace {

// Each caller wraps the result in a ZQ_Ref. The last argument counts seconds from midnight, so 3 *
// 3600 + 4 * 60 + 5 stands for 03:04:05; nanoseconds stay at zero, and tests that need them build
// the date themselves.
KOF_Date *new_date(int32_t year, int32_t month, int32_t day, uint64_t second = 0) {
  return (new KOF_Date)->KOF_init_with_date_time(KOF_Gregorian_Date{year, month, day}, KOF_Time_Value{second, 0});
}

KOT_Encoding_Options_Record text_options() {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = 0;
  o.does_decode_class = 1;
  o.security_type = 2;
  return o;
}

// Writes with one coder and reads with a second one built from the same options, so nothing but
// the archive text passes between the two objects. The caller supplies the object to fill, and
// gets the text back to search it for key names.
std::string round_trip(ZQ_Root *object, ZQ_Root *into) {
  ZQ_Ref<KOT_Dictionary_Coder> writer(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, text_options()));
  writer->KOT_encode_root_object(object);
  std::string archive = KOF_text(writer->get_KOT_encoding());
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init_with_capacity(16));
  // The length is passed explicitly, so the copy covers the whole archive and does not depend on a
  // terminating zero.
  bytes->KOF_append_characters_length(archive.data(), static_cast<uint32_t>(archive.size()));
  ZQ_Ref<KOT_Dictionary_Coder> reader(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, text_options()));
  reader->KOT_decode_root_object_from_string(into, bytes.get());
  return archive;
}

// The search resumes one character after each hit, not after the whole match, so overlapping
// matches count too: "aa" is found twice in "aaa".
size_t occurrences(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(DateAxisSource, DefaultRunIsMonthlyFromSeptemberToDecember) {
  ZQ_Ref<HK_Date_Axis_Source> s((new HK_Date_Axis_Source)->KOT_init_with_master(nullptr));
  ASSERT_EQ(s->get_HK_tick_count(), 4u);
  ZQ_Ref<KOF_Date> october(new_date(2001, 10, 1));
  EXPECT_EQ(s->HK_tick_seconds_at(1), october->get_KOF_seconds_since_1970());
  // Four ticks have indexes 0 to 3. Index 4 is one past the end and answers 0 instead of reading
  // beyond the run.
  EXPECT_EQ(s->HK_tick_seconds_at(4), 0);
  EXPECT_EQ(s->tick_positions->elements[0], 0);
  EXPECT_EQ(s->tick_positions->elements[3], 1);
  // Positions are fractions of elapsed time, not of the tick count: September has 30 of the 91
  // days from September 1 to December 1, so the second tick lies a little short of one third.
  EXPECT_NEAR(s->tick_positions->elements[1], 30.0 / 91, 1e-12);
  EXPECT_EQ(s->axis_minimum, s->start_date->get_KOF_seconds_since_1970());
}

TEST(DateAxisSource, LongRunsStopAt301DatesWithOneReport) {
  ZQ_Ref<HK_Date_Axis_Source> s((new HK_Date_Axis_Source)->KOT_init_with_master(nullptr));
  s->first_tick_date->KOF_assign_date(ZQ_Ref<KOF_Date>(new_date(2020, 3, 1)).get());
  s->last_tick_date->KOF_assign_date(ZQ_Ref<KOF_Date>(new_date(2020, 3, 2)).get());
  // One day in steps of a minute would need 1441 dates, well past the limit of 301.
  s->date_unit = KOF_TIME_UNIT_MINUTE;
  s->date_increment = 1;
  // Capturing starts right before the computation, so the count of reports below covers this one
  // call.
  testing::internal::CaptureStderr();
  s->HK_compute_date_ticks();
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(s->get_HK_tick_count(), 301u);
  EXPECT_EQ(occurrences(printed, "Number of ticks exceeded in date axis. Will truncate ticks.\n"), 1u);
  EXPECT_NE(printed.find("Minimum tick date: 3/1/2020"), std::string::npos);
  // Truncation keeps the beginning of the run at its full step: 301 dates span 300 intervals of 60
  // seconds. The ticks are not spread out to reach the last date.
  EXPECT_EQ(s->HK_tick_seconds_at(300) - s->HK_tick_seconds_at(0), 300 * 60);

  // A shorter run afterwards gives back the dates past its end (set and
  // run by the names the date-metrics inspector sends).
  uint32_t unit = KOF_TIME_UNIT_HOUR, increment = 6;
  void *unit_args[] = {&unit};
  void *increment_args[] = {&increment};
  ASSERT_TRUE(s->KOF_perform_selector_with_arguments(ZQ_SEL("set_HK_increment_unit:"), "vI", unit_args, nullptr));
  ASSERT_TRUE(
      s->KOF_perform_selector_with_arguments(ZQ_SEL("set_HK_date_tick_increment:"), "vI", increment_args, nullptr));
  EXPECT_EQ(s->date_unit, uint32_t(KOF_TIME_UNIT_HOUR));
  EXPECT_EQ(s->get_HK_date_tick_increment(), 6u);
  testing::internal::CaptureStderr();
  // The first and last dates are still one day apart, so steps of 6 hours give 0, 6, 12, 18 and 24
  // hours: five ticks, both ends included.
  s->KOF_perform_selector(ZQ_SEL("HK_compute_tick_dates"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(s->get_HK_tick_count(), 5u);
  // The positions must shrink together with the dates; a leftover length of 301 would pair old
  // positions with the new run.
  EXPECT_EQ(s->tick_positions->length, 5u);

  // The grid says grids.
  ZQ_Ref<HK_Date_Grid_Source> g((new HK_Date_Grid_Source)->KOT_init_with_master(nullptr));
  // From 2000 to 2003 there are 366 + 365 + 365 = 1096 days, so the grid overruns the same limit
  // of 301 with the increment it starts with.
  g->grid_date_unit = KOF_TIME_UNIT_DAY;
  g->first_grid_date->KOF_assign_date(ZQ_Ref<KOF_Date>(new_date(2000, 1, 1)).get());
  g->last_grid_date->KOF_assign_date(ZQ_Ref<KOF_Date>(new_date(2003, 1, 1)).get());
  testing::internal::CaptureStderr();
  g->HK_compute_date_grid();
  printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g->grid_dates->length, 301u);
  EXPECT_EQ(occurrences(printed, "Number of grids exceeded in date axis. Will truncate grids.\n"), 1u);
}

TEST(DateAxisSource, ArchiveKeepsDatesUnitAndIncrement) {
  ZQ_Ref<HK_Date_Axis_Source> s((new HK_Date_Axis_Source)->KOT_init_with_master(nullptr));
  // The extra hour makes the start date differ from midnight, so an archive that kept the calendar
  // day but lost the time would fail the comparison.
  s->start_date->KOF_assign_date(ZQ_Ref<KOF_Date>(new_date(2010, 5, 6, 3600)).get());
  s->date_unit = KOF_TIME_UNIT_DAY;
  s->date_increment = 7;
  // Starts in the same initial state as s did, so the values changed on s can reach it only
  // through the archive.
  ZQ_Ref<HK_Date_Axis_Source> back((new HK_Date_Axis_Source)->KOT_init_with_master(nullptr));
  std::string archive = round_trip(s.get(), back.get());
  EXPECT_NE(archive.find("date_increment"), std::string::npos);
  EXPECT_EQ(back->start_date->get_KOF_seconds_since_1970(), s->start_date->get_KOF_seconds_since_1970());
  // The literal pins the number behind KOF_TIME_UNIT_DAY. The unit is archived as a number, so
  // renumbering the units would change what existing archives mean.
  EXPECT_EQ(back->date_unit, 11u);
  EXPECT_EQ(back->date_increment, 7u);

  ZQ_Ref<HK_Date_Grid_Source> g((new HK_Date_Grid_Source)->KOT_init_with_master(nullptr));
  g->grid_date_increment = 3;
  ZQ_Ref<HK_Date_Grid_Source> g_back((new HK_Date_Grid_Source)->KOT_init_with_master(nullptr));
  archive = round_trip(g.get(), g_back.get());
  // This key contains the axis key "date_increment", so only the longer name shows that the grid
  // wrote its own.
  EXPECT_NE(archive.find("grid_date_increment"), std::string::npos);
  EXPECT_EQ(g_back->grid_date_increment, 3u);
}

TEST(DateStep, UnitFollowsTheSpan) {
  // An arbitrary base in seconds; the expected unit and increment depend on the span added to it.
  const double t = 1e9;
  const struct {
    double span;
    uint32_t unit, increment;
  } cases[] = {
      {2, KOF_TIME_UNIT_MILLISECOND, 200}, {120, KOF_TIME_UNIT_SECOND, 20},     {3600, KOF_TIME_UNIT_MINUTE, 10},
      {86400, KOF_TIME_UNIT_HOUR, 2},      {30 * 86400.0, KOF_TIME_UNIT_DAY, 2}, {365 * 86400.0, KOF_TIME_UNIT_MONTH, 1},
      {3650 * 86400.0, KOF_TIME_UNIT_YEAR, 1},
  };
  // The increments keep the number of steps moderate: 120 seconds in steps of 20 make 6, 86400
  // seconds in steps of 2 hours make 12, and 30 days in steps of 2 make 15.
  for (const auto &c : cases) {
    HK_Date_Step step = HK_date_step_for_range(t, t + c.span);
    EXPECT_EQ(step.unit, c.unit) << c.span;
    EXPECT_EQ(step.increment, c.increment) << c.span;
  }
  // Empty and reversed ranges take one unit, never a division by nothing.
  for (double span : {0.0, -5.0, -1e6}) {
    // A reversed span of a million seconds is more than eleven days in size, yet it takes the
    // finest unit of the table: the sign decides here, not the magnitude.
    HK_Date_Step step = HK_date_step_for_range(t, t + span);
    EXPECT_EQ(step.unit, KOF_TIME_UNIT_MILLISECOND) << span;
    EXPECT_EQ(step.increment, 1u) << span;
  }
  // The increment has a floor of 1 even for a fractional request, because a step of zero would not
  // move from one date to the next.
  EXPECT_EQ(HK_nice_date_increment(0, 0.5), 1u);
}

// A date formatter serving an axis whose source is a date source, and
// label graphics to write into.
struct Date_Label_Scene {
  // Read before the constructor body runs, which may install another cover; the destructor puts
  // this one back.
  KOT_Font_Cover *saved = KOT_Font_Cover::get_KOT_default_cover();
  // Stays null if a default cover with a font already exists. Declared ahead of the axis and the
  // formatter, it is destroyed after them, so the fonts outlive the graphics.
  ZQ_Ref<KOT_User_Facility> facility;
  ZQ_Ref<KOT_Graphic_Master> axis;
  ZQ_Ref<HK_Date_Tick_Label_Formatter> formatter;
  // A borrowed pointer: the axis holds the reference through its source_part, so this one must not
  // be released here.
  HK_Date_Axis_Source *source = nullptr;
  Date_Label_Scene() {
    // The labels are compared as wall-clock texts, so the time zone has to be fixed. The C library
    // is told to take up the new TZ value by tzset.
    setenv("TZ", "UTC", 1);
    tzset();
    if (!saved || !saved->get_KOT_default_font()) {
      facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(1));
      facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
      KOT_Font_Cover::set_KOT_default_cover(facility->font_cover);
    }
    // Mode 1 is in force only while the axis is created; the previous mode comes back at once, so
    // the tests themselves run in the mode they were started in.
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);
    axis = ZQ_Ref<KOT_Graphic_Master>(HK_X_Axis::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    KOT_set_run_mode(mode);
    source = (new HK_Date_Axis_Source)->KOT_init_with_master(axis.get());
    // The axis arrives with a source of its own. That one is released first, then the new source
    // moves in with the reference it was created with, so no retain is needed.
    axis->source_part->KOF_release();
    axis->source_part = source;
    formatter = ZQ_Ref<HK_Date_Tick_Label_Formatter>((new HK_Date_Tick_Label_Formatter)->init_HK_with_axis(axis.get()));
  }
  // Runs before the members are destroyed, so the default cover no longer points into the facility
  // when the facility goes away.
  ~Date_Label_Scene() { KOT_Font_Cover::set_KOT_default_cover(saved); }
  KOT_Graphic_Master *new_label() { return formatter->HK_new_tick_label_graphic(axis.get()); }
  // Formats through the formatter, then reads the text back from the label's own source. The cast
  // holds for labels made by new_label, whose source part is an HK_Label_Source.
  std::string text_of(KOT_Graphic_Master *label, uint32_t index, KOF_Date *date) {
    formatter->HK_format_label_index_date(label, index, date);
    // Checks that the formatter still answers to this exact selector name, which a rename in C++
    // alone would break without a compile error.
    EXPECT_TRUE(formatter->KOF_responds_to_selector(ZQ_SEL("HK_set_date_label_text:for_tick:date:")));
    return static_cast<HK_Label_Source *>(label->source_part)->get_HK_text()->KOF_utf8_value();
  }
};

TEST(DateLabels, AutomaticTextsByUnit) {
  Date_Label_Scene scene;
  ZQ_Ref<KOT_Graphic_Master> label(scene.new_label());
  ASSERT_NE(label.get(), nullptr);
  // Half an hour past midnight reads 24:30:15, as hour 0 is shown as 24. Milliseconds are padded
  // to three digits, so 5000000 nanoseconds give .005 and 50000000 give .050. The microsecond text
  // is the fraction alone, 5000000 / 1000 = 5000. Days and years show the date and drop the time.
  const struct {
    uint32_t unit;
    uint64_t second, nanosecond;
    const char *text;
  } cases[] = {
      {KOF_TIME_UNIT_MINUTE, 30 * 60 + 15, 0, "24:30:15"},    {KOF_TIME_UNIT_HOUR, 13 * 3600 + 5, 0, "13:00:05"},
      {KOF_TIME_UNIT_MILLISECOND, 12, 5000000, "12.005"},     {KOF_TIME_UNIT_MILLISECOND, 12, 50000000, "12.050"},
      {KOF_TIME_UNIT_MICROSECOND, 0, 5000000, "5000"},        {KOF_TIME_UNIT_NANOSECOND, 0, 0, "0"},
      {KOF_TIME_UNIT_DAY, 3600, 0, "9/1/2001"},               {KOF_TIME_UNIT_YEAR, 0, 0, "9/1/2001"},
  };
  for (const auto &c : cases) {
    // The formatter takes the unit from the axis source at each call, so changing it here is
    // enough and the same label can be reused.
    scene.source->date_unit = c.unit;
    ZQ_Ref<KOF_Date> date((new KOF_Date)->KOF_init_with_date_time(KOF_Gregorian_Date{2001, 9, 1},
                                                                    KOF_Time_Value{c.second, c.nanosecond}));
    EXPECT_EQ(scene.text_of(label.get(), 0, date.get()), c.text) << c.unit;
  }
  // Relative seconds, in hundredths.
  scene.source->date_unit = KOF_TIME_UNIT_SECOND;
  scene.formatter->relative_seconds = 1;
  ZQ_Ref<KOF_Date> date(new_date(2001, 9, 1, 100));
  // The reference lies 2.256 seconds before the date, which rounds to 2.26.
  scene.formatter->reference_seconds = date->get_KOF_seconds_since_1970() - 2.256;
  EXPECT_EQ(scene.text_of(label.get(), 0, date.get()), "2.26");
}

TEST(DateLabels, FormatKindsAffixesAndTextList) {
  Date_Label_Scene scene;
  HK_Date_Tick_Label_Formatter *f = scene.formatter.get();
  ZQ_Ref<KOF_Widestring> before((new KOF_Widestring)->KOF_init_from_utf8("at "));
  ZQ_Ref<KOF_Widestring> after((new KOF_Widestring)->KOF_init_from_utf8(" h"));
  f->set_HK_label_prefix(before.get());
  f->set_HK_label_suffix(after.get());
  ZQ_Ref<KOT_Graphic_Master> label(scene.new_label());
  ZQ_Ref<KOF_Date> date(new_date(2001, 9, 1, 3 * 3600 + 4 * 60 + 5));
  scene.source->date_unit = KOF_TIME_UNIT_HOUR;
  f->label_format_kind = HK_DATE_LABEL_UNIT_FORMAT;
  EXPECT_EQ(scene.text_of(label.get(), 0, date.get()), "at 03:04:05 h");
  scene.source->date_unit = 40;  // past the format table: affixes only
  // The prefix ends in a space and the suffix begins with one, so two spaces remain where the date
  // text would stand.
  EXPECT_EQ(scene.text_of(label.get(), 0, date.get()), "at  h");
  f->label_format_kind = HK_DATE_LABEL_AFFIXES_ONLY;
  EXPECT_EQ(scene.text_of(label.get(), 0, date.get()), "at  h");
  f->label_format_kind = HK_DATE_LABEL_SECONDS;
  // Midnight one day after the epoch, which makes the seconds text exactly 86400.
  ZQ_Ref<KOF_Date> epoch(new_date(1970, 1, 2));
  EXPECT_EQ(scene.text_of(label.get(), 0, epoch.get()), "at 86400 h");

  // Two texts on five ticks: two labels shown, three hidden.
  ZQ_Ref<KOF_Widestring_List> texts(
      static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init_with_capacity(4)));
  // The temporary reference ends with the statement, so the list must keep the text by itself.
  texts->KOF_widestring_list_append_element(ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8("Mon")).get());
  texts->KOF_widestring_list_append_element(ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8("Tue")).get());
  f->set_HK_tick_label_texts(texts.get());
  f->label_format_kind = HK_DATE_LABEL_TEXT_LIST;
  uint32_t shown = 0;
  std::string joined;
  for (uint32_t i = 0; i < 5; ++i) {
    // Each tick gets a fresh label because hiding is recorded in the label's draw part; with a
    // shared one, the state of one tick could carry over to the next.
    ZQ_Ref<KOT_Graphic_Master> tick_label(scene.new_label());
    joined += scene.text_of(tick_label.get(), i, date.get()) + "|";
    shown += tick_label->draw_part->does_draw ? 1 : 0;
  }
  // Ticks past the end of the list get a single space, not an empty text. The affixes set earlier
  // are still in place but are not added to list texts.
  EXPECT_EQ(joined, "Mon|Tue| | | |");
  EXPECT_EQ(shown, 2u);
}

TEST(DateLabels, ArchiveKeepsKindsAffixesAndFormats) {
  Date_Label_Scene scene;
  HK_Date_Tick_Label_Formatter *f = scene.formatter.get();
  f->label_format_kind = HK_DATE_LABEL_UNIT_FORMAT;
  ZQ_Ref<KOF_Widestring> before((new KOF_Widestring)->KOF_init_from_utf8("T="));
  f->set_HK_label_prefix(before.get());
  // Edits the format in place; 4 is the length of "%H h". Changing one entry lets the checks below
  // tell an archived format from a default one.
  f->unit_formats->elements[KOF_TIME_UNIT_HOUR]->KOF_copy_characters_length("%H h", 4);
  ZQ_Ref<HK_Date_Tick_Label_Formatter> back(
      (new HK_Date_Tick_Label_Formatter)->init_HK_with_axis(scene.axis.get()));
  round_trip(f, back.get());
  // Pins the archived number of HK_DATE_LABEL_UNIT_FORMAT, so reordering the kinds shows up here.
  EXPECT_EQ(back->label_format_kind, 1u);
  EXPECT_EQ(back->label_prefix->KOF_utf8_value(), "T=");
  // Fatal on a mismatch, because the lines after it index into the array.
  ASSERT_EQ(back->unit_formats->length, 16u);
  EXPECT_EQ(KOF_text(back->unit_formats->elements[KOF_TIME_UNIT_HOUR]), "%H h");
  // An entry that was not edited comes back with its default format.
  EXPECT_EQ(KOF_text(back->unit_formats->elements[KOF_TIME_UNIT_MINUTE]), "%M:%S");
}

namespace {
// A fixed present moment, 10:07:30 on June 15, 2020, written into the date passed in. It is
// deliberately not on a full hour, so rounding becomes visible.
void date_axes_test_clock(KOF_Date *now) {
  now->KOF_set_date_time(KOF_Gregorian_Date{2020, 6, 15}, KOF_Time_Value{10 * 3600 + 7 * 60 + 30, 0});
}
}  // namespace

TEST(DateAutoscaler, WidensToTheDataOnceUntilForced) {
  Date_Label_Scene scene;
  ZQ_Ref<HK_Date_Axis_Autoscaler> a((new HK_Date_Axis_Autoscaler)->init_HK_with_axis(scene.axis.get()));
  HK_Axis_Draw *draw = HK_axis_draw_of(scene.axis.get());
  // The draw part gives up its old formatter, if it has one, before taking the scene's. The retain
  // below is needed because the scene and the draw part each hold a reference to the same
  // formatter.
  if (draw->tick_label_formatter) draw->tick_label_formatter->KOF_release();
  draw->tick_label_formatter = scene.formatter.get();
  scene.formatter->KOF_retain();
  // Starts away from the automatic kind, so the check after the run shows that autoscaling resets
  // it.
  scene.formatter->label_format_kind = HK_DATE_LABEL_TEXT_LIST;
  ZQ_Ref<KOF_Date> day(new_date(2020, 3, 1, 3600));
  const double t = day->get_KOF_seconds_since_1970();
  a->data_minimum = t;
  a->data_maximum = t + 86400;
  EXPECT_EQ(a->HK_perform_autoscale(), 1);
  EXPECT_EQ(scene.source->date_unit, KOF_TIME_UNIT_HOUR);
  EXPECT_EQ(scene.source->date_increment, 2u);
  EXPECT_EQ(HK_axis_draw_of(scene.axis.get())->minor_tick_count, 1u);
  EXPECT_EQ(scene.formatter->label_format_kind, HK_DATE_LABEL_AUTOMATIC);
  // The range widened by a thousandth of an hour, then rounded out to hours.
  EXPECT_EQ(scene.source->axis_minimum, t - 3600);
  EXPECT_EQ(scene.source->axis_maximum, t + 86400 + 3600);
  // The data runs from 01:00 to 01:00 the next day and the axis from 00:00 to 02:00, which is 26
  // hours: 13 steps of 2 hours and so 14 ticks.
  EXPECT_EQ(scene.source->get_HK_tick_count(), 14u);
  EXPECT_EQ(a->start_date_text->KOF_utf8_value(), "03/01/2020 00:00:00");

  // With unchanged data a second run reports 0, meaning nothing was done.
  EXPECT_EQ(a->HK_perform_autoscale(), 0);
  // The force flag works once: the run it triggers clears it, so the call after that reports 0
  // again.
  a->force_autoscale = 1;
  EXPECT_EQ(a->HK_perform_autoscale(), 1);
  EXPECT_EQ(a->HK_perform_autoscale(), 0);

  // Off: nothing changes.
  a->autoscale_mode = HK_AUTOSCALE_OFF;
  // Ten days would no longer suit hours, so the unit staying at hours shows that the run was
  // really skipped.
  a->data_maximum = t + 10 * 86400;
  EXPECT_EQ(a->HK_perform_autoscale(), 0);
  EXPECT_EQ(scene.source->date_unit, KOF_TIME_UNIT_HOUR);
}

TEST(DateAutoscaler, MinorTicksAndEmptyRanges) {
  Date_Label_Scene scene;
  ZQ_Ref<HK_Date_Axis_Autoscaler> a((new HK_Date_Axis_Autoscaler)->init_HK_with_axis(scene.axis.get()));
  ZQ_Ref<KOF_Date> day(new_date(2020, 3, 1));
  const double t = day->get_KOF_seconds_since_1970();
  // The start-date text: month/day/year for days and months, the date
  // converter's built-in form for years (whose format is empty), never "".
  const struct {
    double span;
    uint32_t unit, minor;
    const char *start_text;
  } cases[] = {{365 * 86400.0, KOF_TIME_UNIT_MONTH, 0, "02/01/2020"},
               {3650 * 86400.0, KOF_TIME_UNIT_YEAR, 3, "1/1/2020"},
               {0, KOF_TIME_UNIT_MILLISECOND, 0, "02/29/2020 23:59:59."}};
  // The data begins exactly on March 1, so the slight widening crosses into February: months round
  // down to 02/01/2020, and the empty span starts within the last second of February 29. For years
  // the widened start is still in 2020 and rounds to January 1.
  for (const auto &c : cases) {
    a->data_minimum = t;
    a->data_maximum = t + c.span;
    // Set again on each pass, since a run clears it.
    a->force_autoscale = 1;
    EXPECT_EQ(a->HK_perform_autoscale(), 1) << c.span;
    EXPECT_EQ(scene.source->date_unit, c.unit) << c.span;
    EXPECT_EQ(HK_axis_draw_of(scene.axis.get())->minor_tick_count, c.minor) << c.span;
    EXPECT_GE(scene.source->date_increment, 1u);
    // (a start with a fraction of a second keeps it after the seconds)
    EXPECT_EQ(a->start_date_text->KOF_utf8_value().rfind(c.start_text, 0), 0u)
        << c.span << " " << a->start_date_text->KOF_utf8_value();
  }
  // With the automatic choice off, the unit and increment come from the autoscaler's own fields.
  // Two minor ticks then divide each step of 3 days into single days.
  a->automatic_increment = 0;
  a->date_unit = KOF_TIME_UNIT_DAY;
  a->date_increment = 3;
  a->data_maximum = t + 30 * 86400.0;
  EXPECT_EQ(a->HK_perform_autoscale(), 1);
  EXPECT_EQ(HK_axis_draw_of(scene.axis.get())->minor_tick_count, 2u);
}

TEST(DateAutoscaler, SpansCountBackFromNowOrTheReference) {
  Date_Label_Scene scene;
  // Replaces the present moment for every autoscaler, not just this one, so it is reset to null
  // right after the run that needs it.
  HK_set_date_autoscale_clock(&date_axes_test_clock);
  ZQ_Ref<HK_Date_Axis_Autoscaler> a((new HK_Date_Axis_Autoscaler)->init_HK_with_axis(scene.axis.get()));
  a->autoscale_mode = HK_DATE_AUTOSCALE_TO_NOW;
  a->date_unit = KOF_TIME_UNIT_HOUR;
  a->span_count = 6;
  a->lead_count = 1;
  EXPECT_EQ(a->HK_perform_autoscale(), 1);
  HK_set_date_autoscale_clock(nullptr);
  ZQ_Ref<KOF_Date> eleven(new_date(2020, 6, 15, 11 * 3600));
  // The present moment, 10:07:30, rounds up to 11:00. One lead hour puts the maximum at 10:00 and
  // six span hours put the minimum at 04:00, giving seven hourly ticks.
  EXPECT_EQ(a->reference_date->get_KOF_seconds_since_1970(), eleven->get_KOF_seconds_since_1970());
  EXPECT_EQ(scene.source->axis_maximum, eleven->get_KOF_seconds_since_1970() - 3600);
  EXPECT_EQ(scene.source->axis_maximum - scene.source->axis_minimum, 6 * 3600);
  EXPECT_EQ(scene.source->get_HK_tick_count(), 7u);

  // Up to the reference date, unrounded.
  a->autoscale_mode = HK_DATE_AUTOSCALE_TO_REFERENCE;
  a->lead_count = 0;
  // A minute and a half past midnight is off the hour, so a maximum equal to it proves that no
  // rounding took place; the lead is zero so that it does not shift the end.
  a->reference_date->KOF_assign_date(ZQ_Ref<KOF_Date>(new_date(2020, 1, 1, 90)).get());
  EXPECT_EQ(a->HK_perform_autoscale(), 1);
  EXPECT_EQ(scene.source->axis_maximum, a->reference_date->get_KOF_seconds_since_1970());
}

}  // namespace date_axes_test
