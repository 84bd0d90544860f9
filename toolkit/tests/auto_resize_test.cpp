// The container part: auto-resizing by the flexibility flags, the aspect
// rule, the public object's say, and the reference kept in the archive.
#include "foundation/core/kof_console.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_part_interfaces.h"
#include "toolkit/tests/support/kot_part_test_support.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

using namespace part_test;

// Counts the pulls without passing them on to the base class. The tests use the count to tell
// whether a resize was really applied: one pull if so, none if the graphic was left alone.
class ZQT_Pulling_Draw : public KOT_Graphic_Draw {
  ZQ_DECLARE_CLASS(ZQT_Pulling_Draw)
 public:
  int pulls = 0;
  void HK_pull_source_data() override { ++pulls; }
};
ZQ_DEFINE_CLASS(ZQT_Pulling_Draw, KOT_Graphic_Draw, {}, {})

class ZQT_Public : public ZQ_Root, public KOT_Public_Resize_Handler {
  ZQ_DECLARE_CLASS(ZQT_Public)
 public:
  // What the handler replies, whatever bounds it is asked about. In these tests 0 leaves the
  // resize to the container, 2 refuses it and 3 says the object has dealt with it.
  uint32_t answer = 0;
  int asked = 0;
  uint32_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle, KOT_Rectangle) override {
    ++asked;
    return answer;
  }
};
ZQ_DEFINE_CLASS(ZQT_Public, ZQ_Root, {}, {})

class ZQT_Script : public KOT_Graphic_Script {
  ZQ_DECLARE_CLASS(ZQT_Script)
 public:
  // Borrowed: the test sets it, and this class neither retains nor releases it.
  ZQ_Root *public_object = nullptr;
  ZQ_Root *get_KOT_public_object() override { return public_object; }
};
ZQ_DEFINE_CLASS(ZQT_Script, KOT_Graphic_Script, {}, {})

class ZQT_Edit : public KOT_Graphic_Edit {
  ZQ_DECLARE_CLASS(ZQT_Edit)
 public:
  // The kinds of the changes that were ended, in order. The call is not passed on to the base
  // class.
  std::vector<uint32_t> ended;
  void HK_end_change(uint32_t kind) override { ended.push_back(kind); }
};
ZQ_DEFINE_CLASS(ZQT_Edit, KOT_Graphic_Edit, {}, {})

namespace {

// Takes minimum x, minimum y, maximum x, maximum y: two corners, not an origin and a size.
KOT_Rectangle box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y1}}; }

::testing::AssertionResult same(const KOT_Rectangle &a, const KOT_Rectangle &b) {
  // Exact comparison with no tolerance, so the resize arithmetic has to land right on the numbers
  // in the tests.
  if (a.minimum.x == b.minimum.x && a.minimum.y == b.minimum.y && a.maximum.x == b.maximum.x &&
      a.maximum.y == b.maximum.y)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.minimum.x << "," << a.minimum.y << ")-(" << a.maximum.x << ","
                                       << a.maximum.y << ") is not (" << b.minimum.x << "," << b.minimum.y
                                       << ")-(" << b.maximum.x << "," << b.maximum.y << ")";
}

// A graphic with bounds, source, draw and container parts.
struct Graphic {
  // Made before the constructor body runs, since each part needs the master at its own init. The
  // two raw pointers below are shortcuts to parts handed to it and are used only while it lives.
  ZQ_Ref<KOT_Graphic_Master> m{(new KOT_Graphic_Master)->KOF_init()};
  ZQT_Pulling_Draw *draw;
  KOT_Graphic_Container *container;
  explicit Graphic(KOT_Rectangle reference) {
    m->set_KOT_bounds_part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(m.get()));
    m->set_KOT_source_part((new KOT_Graphic_Source)->KOT_init_with_master(m.get()));
    draw = static_cast<ZQT_Pulling_Draw *>((new ZQT_Pulling_Draw)->KOT_init_with_master(m.get()));
    m->set_KOT_draw_part(draw);
    container = (new KOT_Graphic_Container)->KOT_init_with_master(m.get());
    m->set_KOT_container_part(container);
    // Only the bounds part is given the rectangle. The container keeps a reference of its own,
    // which it captures from here at its first resize or when it is archived.
    m->bounds_part->bounds.reference = reference;
  }
  KOT_Rectangle reference() const { return m->bounds_part->bounds.reference; }
};

}  // namespace

TEST(AutoResize, FlagRowsMoveOrStretchTheGraphic) {
  const KOT_Rectangle from = box(0, 0, 100, 100);
  const KOT_Rectangle graphic = box(10, 10, 60, 50);
  struct Case {
    const char *what;
    // One byte per flag, counted from the lowest: minimum margin, width and maximum margin for x,
    // then the same three for y. So 0x000100000100 sets bytes 1 and 4, width and height.
    uint64_t flags;
    KOT_Rectangle to;
    // With x from 10 to 60 in 0 to 100, the margins are 10 and 40. Width flexible, to 110: margins
    // stay, giving 10 to 70. Both margins flexible, to 120: the growth of 20 is halved, giving 20
    // to 70. Minimum margin and width, to 160: the right margin of 40 stays and 0 to 60 becomes 0
    // to 120, a factor of 2, giving 20 to 120. Width and maximum margin, to 190: 10 stays and the
    // 90 beyond it doubles, giving 10 to 110.
    KOT_Rectangle expected;
  } cases[] = {
      {"width and height flexible", 0x000100000100ull, box(0, 0, 110, 120), box(10, 10, 70, 70)},
      {"both margins flexible", 0x010001010001ull, box(0, 0, 120, 140), box(20, 30, 70, 70)},
      {"minimum margins flexible", 0x000001000001ull, box(0, 0, 110, 120), box(20, 30, 70, 70)},
      {"all x flags, none of y", 0x000000010101ull, box(0, 0, 200, 100), box(20, 10, 120, 50)},
      {"width and max margin", 0x000000010100ull, box(0, 0, 190, 100), box(10, 10, 110, 50)},
      {"min margin and width", 0x000000000101ull, box(0, 0, 160, 100), box(20, 10, 120, 50)},
      {"container moves, width flexible", 0x000000000100ull, box(50, 0, 160, 100), box(60, 10, 120, 50)},
  };
  for (const Case &c : cases) {
    // A new graphic for each row, as the container would otherwise start from the reference stored
    // by the row before.
    Graphic g(graphic);
    g.container->set_KOT_auto_resize_flags(c.flags);
    EXPECT_EQ(g.container->KOT_auto_resize_from_container_bounds_to_container_bounds(from, c.to), 1) << c.what;
    EXPECT_TRUE(same(g.reference(), c.expected)) << c.what;
    // One pull for the whole resize, also in the rows where both axes change.
    EXPECT_EQ(g.draw->pulls, 1) << c.what;
  }
}

TEST(AutoResize, FixedGraphicsAndUnchangedContainersAreLeftAlone) {
  Graphic g(box(10, 10, 60, 50));
  // A marker no resize here would produce. This first call writes its result to out instead of
  // applying it, so the marker must survive when the call returns 0.
  KOT_Rectangle out = box(-1, -1, -1, -1);
  // No flags: nothing to do.
  EXPECT_EQ(g.container->KOT_auto_resize_bounds_from_container_bounds_to_container_bounds(
                &out, box(0, 0, 100, 100), box(0, 0, 200, 200)),
            0);
  EXPECT_TRUE(same(out, box(-1, -1, -1, -1)));
  // Width flexible but the container keeps its size.
  g.container->set_KOT_auto_resize_flags(0x000100000100ull);
  // The flags are set now, so the 0 comes from comparing the container sizes, not from missing
  // flags.
  EXPECT_EQ(g.container->KOT_auto_resize_from_container_bounds_to_container_bounds(box(0, 0, 100, 100),
                                                                                  box(0, 0, 100, 100)),
            0);
  EXPECT_EQ(g.draw->pulls, 0);
  // An empty or inverted new container leaves its axis alone.
  EXPECT_EQ(g.container->KOT_auto_resize_from_container_bounds_to_container_bounds(box(0, 0, 100, 100),
                                                                                  box(0, 0, 0, -5)),
            0);
  EXPECT_TRUE(same(g.reference(), box(10, 10, 60, 50)));
}

TEST(AutoResize, RulesThatWouldDivideByZeroLeaveTheirAxisAlone) {
  // A zero-size old container scaled by all flags; a graphic whose maximum
  // edge lies on the old container's minimum; one whose minimum lies on
  // the old container's maximum.
  struct Case {
    const char *what;
    uint64_t flags;
    // The divisors that become zero: the old container's size when all flags are set (300 / 0),
    // the graphic's maximum less the container's minimum (0 - 0) for minimum margin and width, and
    // the container's maximum less the graphic's minimum (100 - 100) for width and maximum margin.
    KOT_Rectangle graphic, from;
  } cases[] = {
      {"zero-size old container", 0x010101010101ull, box(0, 0, 0, 0), box(0, 0, 0, 0)},
      {"zero-size old container, graphic inside", 0x010101010101ull, box(10, 10, 20, 20), box(5, 5, 5, 5)},
      {"maximum on the old minimum", 0x000101000101ull, box(-50, -50, 0, 0), box(0, 0, 100, 100)},
      {"minimum on the old maximum", 0x010100010100ull, box(100, 100, 150, 150), box(0, 0, 100, 100)},
  };
  for (const Case &c : cases) {
    Graphic g(c.graphic);
    g.container->set_KOT_auto_resize_flags(c.flags);
    // The new container is an ordinary 300 by 200 in each row, so a 0 here can be due only to the
    // old bounds or the graphic.
    EXPECT_EQ(g.container->KOT_auto_resize_from_container_bounds_to_container_bounds(c.from, box(0, 0, 300, 200)),
              0)
        << c.what;
    EXPECT_TRUE(same(g.reference(), c.graphic)) << c.what;
    EXPECT_EQ(g.draw->pulls, 0) << c.what;
  }
}

TEST(AutoResize, AspectRuleKeepsTheRatioAndNeedsBothAxes) {
  Graphic square(box(0, 0, 100, 100));
  square.container->set_KOT_auto_resize_flags(0x010101010101ull);
  square.container->maintain_aspect_type = 1;
  EXPECT_EQ(square.container->KOT_auto_resize_from_container_bounds_to_container_bounds(box(0, 0, 100, 100),
                                                                                       box(0, 0, 200, 100)),
            1);
  // Without the rule the square would fill 0 to 200. Keeping the ratio of 1 limits the width to
  // the height of 100, and the result is centred on x = 100, which gives 50 to 150.
  EXPECT_TRUE(same(square.reference(), box(50, 0, 150, 100)));

  // These flags and this container stretch x in the flag table above. With the aspect rule on, the
  // missing y flags cancel the whole resize, x included.
  Graphic one_axis(box(0, 0, 100, 100));
  one_axis.container->set_KOT_auto_resize_flags(0x000000010101ull);
  one_axis.container->maintain_aspect_type = 1;
  EXPECT_EQ(one_axis.container->KOT_auto_resize_from_container_bounds_to_container_bounds(box(0, 0, 100, 100),
                                                                                         box(0, 0, 200, 100)),
            0);
  EXPECT_TRUE(same(one_axis.reference(), box(0, 0, 100, 100)));
}

TEST(AutoResize, TheReferenceMovesWithTheGraphicAndNarrowResultsAreNotApplied) {
  Graphic g(box(10, 10, 60, 50));
  g.container->set_KOT_auto_resize_flags(0x000100000100ull);
  g.container->KOT_auto_resize_from_container_bounds_to_container_bounds(box(0, 0, 100, 100), box(0, 0, 110, 120));
  // The second resize starts from the stored result: the bounds part is
  // moved elsewhere meanwhile, the reference is not.
  g.m->bounds_part->bounds.reference = box(0, 0, 1, 1);
  EXPECT_TRUE(same(g.container->reference_bounds, box(10, 10, 70, 70)));
  // From the stored 10 to 70, the right margin of 40 puts the edge at 100 - 40 = 60. Starting from
  // the displaced 0 to 1 instead, the margin would be 109 and the edge would fall at -9.
  g.container->KOT_auto_resize_from_container_bounds_to_container_bounds(box(0, 0, 110, 120), box(0, 0, 100, 100));
  EXPECT_TRUE(same(g.reference(), box(10, 10, 60, 50)));

  // A container shrunk so far that the graphic would be narrower than 1.0:
  // x is not applied (the bounds part's x stays), y is.
  Graphic narrow(box(10, 10, 60, 50));
  narrow.container->set_KOT_auto_resize_flags(0x000100000100ull);
  EXPECT_EQ(narrow.container->KOT_auto_resize_from_container_bounds_to_container_bounds(box(0, 0, 100, 100),
                                                                                       box(0, 0, 50.5, 110)),
            1);
  // For x the right edge would be 50.5 - 40 = 10.5, a width of 0.5, so 10 to 60 stays. For y it is
  // 110 - 50 = 60. One applied axis is enough for the call to return 1.
  EXPECT_TRUE(same(narrow.reference(), box(10, 10, 60, 60)));
}

TEST(AutoResize, InsetsAreTakenOffAndScaleWithTheGraphic) {
  Graphic g(box(0, 0, 100, 100));
  g.container->set_KOT_auto_resize_flags(0x010101010101ull);
  // Not a rectangle here but four distances: 10 off the left and 10 off the right, nothing off y.
  g.container->margin_insets = box(10, 0, 10, 0);
  EXPECT_EQ(g.container->KOT_auto_resize_from_container_bounds_to_container_bounds(box(0, 0, 100, 100),
                                                                                  box(0, 0, 200, 100)),
            1);
  // Inner 10..90 scaled by 2 is 20..180; insets scaled by 2 put back.
  EXPECT_TRUE(same(g.reference(), box(0, 0, 200, 100)));
  // The stored insets change along with the graphic, so the next resize takes off 20 a side, not
  // the original 10.
  EXPECT_TRUE(same(g.container->margin_insets, box(20, 0, 20, 0)));
}

TEST(AutoResize, ThePublicObjectMayRefuseOrTakeTheResizeOver) {
  for (uint32_t answer : {2u, 3u, 0u}) {
    Graphic g(box(10, 10, 60, 50));
    g.container->set_KOT_auto_resize_flags(0x000100000100ull);
    ZQ_Ref<ZQT_Public> object(new ZQT_Public);
    object->answer = answer;
    auto *script = static_cast<ZQT_Script *>((new ZQT_Script)->KOT_init_with_master(g.m.get()));
    script->public_object = object.get();
    // The container reaches the public object through the master's script part, so the script has
    // to be attached before the resize.
    g.m->set_KOT_script_part(script);
    uint8_t result = g.container->KOT_auto_resize_from_container_bounds_to_container_bounds(box(0, 0, 100, 100),
                                                                                           box(0, 0, 110, 120));
    EXPECT_EQ(object->asked, 1);
    // Only a refusal returns 0. An answer of 3 reports a resize although the container itself
    // changed nothing, as the bounds check below shows.
    EXPECT_EQ(result, answer == 2 ? 0 : 1) << answer;
    EXPECT_TRUE(same(g.reference(), answer == 0 ? box(10, 10, 70, 70) : box(10, 10, 60, 50))) << answer;
    // The object is asked before the reference is captured: if it refuses or takes over, the
    // capture is still outstanding for a later resize.
    EXPECT_EQ(g.container->needs_reference_capture, answer == 0 ? 0 : 1) << answer;
  }
}

TEST(AutoResize, ArchiveKeepsTheReferenceOrAsksForANewCapture) {
  Graphic g(box(10, 10, 60, 50));
  auto *edit = static_cast<ZQT_Edit *>((new ZQT_Edit)->KOT_init_with_master(g.m.get()));
  g.m->set_KOT_edit_part(edit);
  Archive first = encode(g.container, TEXT, -1, 0);
  // Archiving a container that has not yet captured its reference makes it do so, which is
  // reported as one ended change of kind 1. The second encoding finds the capture done, and the
  // count stays at 1.
  EXPECT_EQ(edit->ended, std::vector<uint32_t>{1});
  EXPECT_EQ(g.container->needs_reference_capture, 0);
  for (const char *k : {"margin_insets", "reference_bounds", "reference_margins"}) EXPECT_TRUE(first.has(k)) << k;
  // A flag that is zero is left out of the archive, while the three rectangles are written even
  // though no insets were set.
  EXPECT_FALSE(first.has("flexible_width"));
  encode(g.container, TEXT, -1, 0);
  EXPECT_EQ(edit->ended.size(), 1u);

  // Unlike the graphic's own 10, 10, 60, 50, so finding these numbers after decoding proves that
  // they came from the archive and not from a new capture.
  g.container->reference_bounds = box(1, 2, 3, 4);
  g.container->set_KOT_flexible_width(1);
  std::string text = encode(g.container, TEXT).bytes;
  ZQ_Ref<ZQ_Root> back(decode(text, TEXT));
  auto *c = static_cast<KOT_Graphic_Container *>(back.get());
  EXPECT_EQ(c->needs_reference_capture, 0);
  EXPECT_TRUE(same(c->reference_bounds, box(1, 2, 3, 4)));
  EXPECT_EQ(c->flexible_width, 1);

  size_t at = text.find("reference_bounds");
  // Removes the text from the key through the end of its line, newline included, which relies on
  // key and value sharing one line. The rest stays readable as an archive that simply lacks the
  // reference.
  text.erase(at, text.find('\n', at) + 1 - at);
  ZQ_Ref<ZQ_Root> without(decode(text, TEXT));
  // Without a stored reference the decoded container has nothing to start from, so it must ask for
  // a capture; the one decoded above, with its reference present, does not.
  EXPECT_EQ(static_cast<KOT_Graphic_Container *>(without.get())->needs_reference_capture, 1);
}

TEST(AutoResize, FlagsTravelAsSixBytes) {
  Graphic g(box(0, 0, 1, 1));
  // Byte 1 is 3 and byte 5 is 2. Both come back as 1: what counts is whether a byte is zero, and
  // its actual value is not kept.
  g.container->set_KOT_auto_resize_flags(0x020000000300ull);
  uint8_t flags[6];
  g.container->get_KOT_auto_resize_flags(flags);
  EXPECT_EQ(std::vector<uint8_t>(flags, flags + 6), (std::vector<uint8_t>{0, 1, 0, 0, 0, 1}));
}
