/*
 * Tests the helpers behind the pipe add and edit dialogs. These cover key filtering, clamping of
 * typed values in the add dialog, refusal messages in the edit dialog, head and vertical tests,
 * and the enabling of optional items that exclude each other. They also cover size and type
 * choice, and the reformatting of the direction, slope and area fields when left. Several tests
 * run tables of inputs and compare the returned structs. The size tests use a PipeProject whose
 * type 2 is given two sizes.
 */
#include <gtest/gtest.h>

#include "pipe_project.h"
#include "pipedialogs/pipe_fields.h"
#include "platform/numbers.h"

namespace qor::test {
namespace {

// Feeds each key through filterFieldKey and keeps only nonzero results, since a zero means the key
// was dropped. The unsigned char cast keeps bytes above 127 from becoming negative.
std::string typed(int field, const std::string& keys) {
    std::string out;
    for (char c : keys) {
        const int k = filterFieldKey(field, static_cast<unsigned char>(c));
        if (k) out += char(k);
    }
    return out;
}

TEST(PipeFieldKeys, CommaBecomesPointAndOnlyNumbersPass) {
    EXPECT_EQ(typed(et::Length, "2,5"), "2.5");
    // Letters, the slash and the minus are dropped from a length, while digits and spaces pass.
    EXPECT_EQ(typed(et::Length, "1a/2-b3"), "123");
    EXPECT_EQ(typed(et::Length, "1 2"), "1 2");
    // The minus sign only in the added length, elbows, tees and +AB pressure.
    for (int f = 0; f < et::Count; ++f) {
        const bool minus = f == et::AddedLength || f == et::AddedElbows || f == et::AddedTees || f == et::DevicePressure;
        EXPECT_EQ(typed(f, "-1"), minus ? "-1" : "1") << "field " << f;
    }
    // Backspace (8) passes the length filter unchanged. The list filter turns a comma into a
    // point.
    EXPECT_EQ(filterFieldKey(et::Length, 8), 8);
    EXPECT_EQ(filterListKey(','), '.');
}

TEST(PipeFieldRanges, AddDialogClampsAndMarksTheChange) {
    FieldContext c;
    struct Case { int field; double in; double out; bool changed; };
    // Traced ranges: length 0.01 to 999.9, added elbows -5 to 25, extra drop up to 9.999,
    // couplings up to 99, density up to 100 and end node up to 9999. changed is set only when the
    // value had to move, so in-range inputs such as 12.3456 stay as typed.
    const Case cases[] = {
        {et::Length, 1000, 999.9, true},  {et::Length, 0, 0.01, true},     {et::Length, 12.3456, 12.3456, false},
        {et::Length, 999.9, 999.9, false}, {et::Length, 0.01, 0.01, false}, {et::AddedElbows, 30, 25, true},
        {et::AddedElbows, -6, -5, true},  {et::ExtraDrop, 10, 9.999, true}, {et::VjCouplings, 100, 99, true},
        {et::HeadDensity, 150, 100, true}, {et::EndNode, 12000, 9999, true},
    };
    for (const Case& k : cases) {
        const ClampResult r = clampAddField(k.field, k.in, c);
        EXPECT_NEAR(r.value, k.out, 1e-9) << k.field << " " << k.in;
        EXPECT_EQ(r.changed, k.changed) << k.field << " " << k.in;
    }
    // Clamping keeps full precision and only fieldText rounds, here to the length field's three
    // decimals. 1000 becomes 999.9, shown as 999.900.
    EXPECT_EQ(fieldText(clampAddField(et::Length, 12.3456, c).value, textFields()[et::Length].decimals), "12.346");
    EXPECT_EQ(fieldText(clampAddField(et::Length, 1000, c).value, 3), "999.900");
}

TEST(PipeFieldRanges, AddDialogRulesOfTheirOwn) {
    FieldContext c;
    c.length = 2;
    // A negative added length is clamped, not refused, by this call. The separate
    // addedLengthRefusal gives a refusal only when its flag is true.
    ClampResult r = clampAddField(et::AddedLength, -3, c);
    EXPECT_DOUBLE_EQ(r.value, -1.5); // a total of 0.5 m
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(addedLengthRefusal(-3, true).has_value());
    EXPECT_EQ(addedLengthRefusal(-3, true)->title, "Data Input Error");
    EXPECT_FALSE(addedLengthRefusal(-3, false).has_value());

    // +AB pressure and +A area follow the +AF flow.
    c.deviceFlow = 0.5;
    // With the +AF flow at 0.5, pressure and area are forced to 0. At 100, a pressure of 5 stands
    // while 0.05 is raised to 0.1.
    EXPECT_DOUBLE_EQ(clampAddField(et::DevicePressure, 5, c).value, 0);
    EXPECT_DOUBLE_EQ(clampAddField(et::DeviceArea, 50, c).value, 0);
    c.deviceFlow = 100;
    r = clampAddField(et::DevicePressure, 5, c);
    EXPECT_FALSE(r.changed);
    r = clampAddField(et::DevicePressure, 0.05, c);
    EXPECT_DOUBLE_EQ(r.value, 0.1);
    EXPECT_TRUE(r.changed);

    // With a head the hydrant and +AF flows become 0 with the warning.
    c.head = true;
    // The cleared value and the warning to show come back together in one result.
    r = clampAddField(et::HydrantFlow, 50, c);
    EXPECT_DOUBLE_EQ(r.value, 0);
    EXPECT_TRUE(r.changed);
    ASSERT_TRUE(r.warning);
    EXPECT_EQ(r.warning->text, "You can't have a hydrant because there is already a head at end node");
    EXPECT_EQ(r.warning->title, "Warning!");
    r = clampAddField(et::DeviceFlow, 50, c);
    ASSERT_TRUE(r.warning);
    EXPECT_EQ(r.warning->text, "You can't have an +AF flow because there is already a head at end node");
    c.head = false;
    EXPECT_FALSE(clampAddField(et::HydrantFlow, 50, c).warning);
}

TEST(PipeFieldRanges, EditDialogRefusesWithItsMessage) {
    FieldContext c;
    c.length = 0.5;
    // The edit dialog refuses rather than clamps, and uses its own range: 30 elbows pass here,
    // though the add dialog clamps 30 to 25. The title ends in a space.
    EditCheck r = checkEditField(et::AddedElbows, 100, c, false);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "Added elbows must be in the range of\r-5 and 99");
    EXPECT_EQ(r.messages[0].title, "Data Input Error ");
    EXPECT_EQ(r.messages[0].icon, MsgIcon::Information);
    EXPECT_FALSE(checkEditField(et::AddedElbows, 30, c, false).refused());
    EXPECT_EQ(checkEditField(et::Length, 1000, c, false).messages.at(0).text,
              "Pipe length must be between \r0.01m and 999.9m");
    // A vertical pipe with -1 added to 0.5 m: both refusals, in order.
    r = checkEditField(et::AddedLength, -1, c, true);
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].text, "Added length must be > 0 for pipe going UP or DOWN");
    EXPECT_EQ(r.messages[1].text, "Your TOTAL pipe length must be within the range of\r0m and 999.9m");
    // Without a head: 0 is no device; a device takes 10 .. 32000.
    EXPECT_FALSE(checkEditField(et::DeviceFlow, 0, c, false).refused());
    EXPECT_TRUE(checkEditField(et::DeviceFlow, 5, c, false).refused());
    EXPECT_FALSE(checkEditField(et::DeviceFlow, 10, c, false).refused());
    EXPECT_TRUE(checkEditField(et::DeviceFlow, 32001, c, false).refused());
    c.head = true;
    // With a head, a negative +AB pressure passes while a positive one is refused.
    EXPECT_FALSE(checkEditField(et::DevicePressure, -1, c, false).refused());
    EXPECT_EQ(checkEditField(et::DevicePressure, 1, c, false).messages.at(0).text,
              "You can't have an added +AB Pressure because\r\nthere is already a head at end node");
    // The hydrant flow is clamped, never refused.
    r = checkEditField(et::HydrantFlow, 50, c, false);
    EXPECT_FALSE(r.refused());
    EXPECT_DOUBLE_EQ(r.value, 0);
    EXPECT_TRUE(r.warning);
}

TEST(PipeFieldTests, HeadAndVerticalTests) {
    EXPECT_FALSE(headChosen(NoHeadEntry));
    EXPECT_FALSE(headChosen("no"));
    // headChosen counts an empty entry as a head, while the no-head entry and "no" are not.
    EXPECT_TRUE(headChosen(""));
    EXPECT_TRUE(headChosen("01 15.0  80.00"));
    // The edit dialog also takes a "0" code for no head.
    struct Case {
        const char* text;
        bool noHead;
    } cases[] = {{NoHeadEntry, true}, {"no", true}, {"0", true},  {"0 - none", true}, {"", false},
                 {"01 15.0  80.00", false}, {"05", false}, {"0.5", false}, {" 0", false}};
    for (const Case& c : cases) EXPECT_EQ(editNoHead(c.text), c.noHead) << '"' << c.text << '"';
    EXPECT_TRUE(isVerticalText("U  - Upwards"));
    EXPECT_TRUE(isVerticalText("D  = Downwards"));
    // The vertical test is case-sensitive.
    EXPECT_FALSE(isVerticalText("u"));
}

TEST(OptionalItems, HeadHydrantAndDeviceExcludeEachOther) {
    OptionalInputs in;
    in.headCode = NoHeadEntry;
    in.hydrantFlow = 150;
    // With no head and a hydrant flow, the device items are disabled and zeroed while the hydrant
    // stays enabled. A device pressure does the reverse for the hydrant.
    OptionalItems o = checkOptionalItems(in);
    EXPECT_TRUE(o.hydrantEnabled);
    EXPECT_FALSE(o.deviceEnabled);
    EXPECT_TRUE(o.zeroDevice);
    EXPECT_FALSE(o.headEnabled);

    in.hydrantFlow = 0;
    in.devicePressure = 0.3;
    o = checkOptionalItems(in);
    EXPECT_FALSE(o.hydrantEnabled);
    EXPECT_TRUE(o.zeroHydrant);
    EXPECT_TRUE(o.deviceEnabled);

    in.devicePressure = 0;
    o = checkOptionalItems(in);
    EXPECT_TRUE(o.hydrantEnabled && o.deviceEnabled);
    EXPECT_FALSE(o.zeroHydrant || o.zeroDevice);

    in.headCode = ""; // an empty field counts as a head
    in.hydrantFlow = 50;
    o = checkOptionalItems(in);
    // Under a head both items are disabled and the head enabled, but only the device is zeroed.
    EXPECT_TRUE(o.zeroDevice);
    EXPECT_FALSE(o.zeroHydrant); // the hydrant keeps its text
    EXPECT_FALSE(o.hydrantEnabled || o.deviceEnabled);
    EXPECT_TRUE(o.headEnabled);

    in.direction = "U";
    in.addedLength = 2.5;
    // The caution comes with "U" and a nonzero added length, and addedLengthEnabled then has no
    // value. For "u" there is no caution and it is true.
    EXPECT_EQ(checkOptionalItems(in).warning, "Take care when using the \xE2\x80\x98" "Added length' with pipes going UP or DOWN");
    EXPECT_FALSE(checkOptionalItems(in).addedLengthEnabled.has_value());
    in.addedLength = 0;
    EXPECT_EQ(checkOptionalItems(in).warning, "");
    in.direction = "u";
    in.addedLength = 2.5;
    EXPECT_EQ(checkOptionalItems(in).warning, "");
    EXPECT_TRUE(checkOptionalItems(in).addedLengthEnabled.value_or(false));
}

TEST(PipeSizes, NearestOfferedSize) {
    PipeProject p;
    Session& s = p.s();
    // Type 2 offers 32 and 50 only.
    s.pipeData.NominalSizes[1][1] = 32;
    s.pipeData.NominalSizes[2][1] = 50;
    EXPECT_EQ(offeredSizes(s, 2), (std::vector<int>{32, 50}));
    EXPECT_EQ(nearestSize(s, 2, 41), 50); // equal distance: the larger
    // 40 is 8 from 32 and 10 from 50. Anything above the largest size, such as 1000, takes 50.
    EXPECT_EQ(nearestSize(s, 2, 40), 32);
    EXPECT_EQ(nearestSize(s, 2, 1000), 50);
    const MessageRequest m = nearestSizeMessage(41, 50);
    EXPECT_EQ(m.title, "Nearest applicable size of 50 mm will be used");
    EXPECT_EQ(m.text, " 41 mm pipe is not available for selected pipe type\r\nThe nearest size of this pipe type, 50 mm, will be used");
    // Type names match case-sensitively: "cpvc" does not give type 2 and comes back as 1.
    EXPECT_EQ(pipeTypeOf(s, "CPVC"), 2);
    EXPECT_EQ(pipeTypeOf(s, "cpvc"), 1);

    // Leaving the field rounds 25.9 and 2000 to an offered size and reports the replacement, but
    // leaves 1 as typed with replaced false.
    SizeLeave l = leaveSizeField(s, 2, "25.9");
    EXPECT_TRUE(l.replaced);
    EXPECT_EQ(l.size, 32);
    l = leaveSizeField(s, 2, "1");
    EXPECT_FALSE(l.replaced);
    EXPECT_EQ(l.size, 1);
    l = leaveSizeField(s, 2, "2000");
    EXPECT_EQ(l.size, 50);
    // A type without any size offers 0.
    for (auto& row : s.pipeData.BoreTable[2]) row = 0;
    EXPECT_EQ(nearestSize(s, 2, 40), 0);
}

// The one pipe-type choice of the add and edit dialogs.
TEST(PipeSizes, ChoosingATypeKeepsOrReplacesTheSize) {
    struct Case {
        int size;
        std::optional<int> shown;
        int sizeAfter;
        bool told;
    } cases[] = {{41, 50, 50, true}, {40, 32, 32, true}, {32, std::nullopt, 32, false},
                 {1, std::nullopt, 1, false},  {0, std::nullopt, 0, false}};
    // Each case starts a fresh project at type 1 and then picks CPVC. Sizes that type 2 does not
    // offer (41, 40) are replaced and announced once. 32, 1 and 0 stay, with no message and no
    // shown size.
    for (const Case& c : cases) {
        PipeProject p;
        Session& s = p.s();
        s.pipeData.NominalSizes[1][1] = 32;
        s.pipeData.NominalSizes[2][1] = 50;
        s.IntVars[iv::DialogPipeType] = 1;
        s.IntVars[iv::DialogPipeSize] = c.size;
        p.ui.host.allowUnscripted = true;
        EXPECT_EQ(choosePipeType(s, "CPVC"), c.shown) << c.size;
        EXPECT_EQ(s.IntVars[iv::DialogPipeType], 2) << c.size;
        EXPECT_EQ(s.IntVars[iv::DialogPipeSize], c.sizeAfter) << c.size;
        ASSERT_EQ(p.ui.host.messages.size(), c.told ? 1u : 0u) << c.size;
        if (c.told) {
            // numText supplies the space before each figure, matching the fixed texts of
            // nearestSizeMessage above.
            EXPECT_EQ(p.ui.host.messages[0].title,
                      "Nearest applicable size of" + numText(static_cast<long long>(c.sizeAfter)) + " mm will be used");
            EXPECT_EQ(p.ui.host.messages[0].text,
                      numText(static_cast<long long>(c.size)) + " mm pipe is not available for selected pipe type\r\n" +
                          "The nearest size of this pipe type," + numText(static_cast<long long>(c.sizeAfter)) + " mm, will be used");
        }
    }
}

TEST(PipeListFields, DirectionSlopeAndAreaWhenLeft) {
    struct Case { const char* in; const char* text; int dir; bool limited; };
    const Case cases[] = {{"ne", "NE", 45, false}, {"u", "U ", 999, false}, {"22.5", "22", 22, false},
                          {"400", "359", 359, true}, {"360", "0", 0, false}, {"359.5", "0", 0, false}, {"-45", "0", 0, true}, {"NE - North East   45 deg", "NE", 45, false},
                          {"North", "0", 0, false}};
    // Traced: compass words give their bearing and a long entry keeps its leading abbreviation.
    // 22.5 gives 22 yet 359.5 gives 0, and 360 wraps to 0. 400 stops at 359 and -45 at 0, both
    // with limited set. An unknown word such as North gives 0.
    for (const Case& c : cases) {
        const DirectionLeave r = leaveDirectionField(c.in, "12.5");
        EXPECT_EQ(r.text, c.text) << c.in;
        EXPECT_EQ(r.direction, c.dir) << c.in;
        EXPECT_EQ(r.limited, c.limited) << c.in;
    }
    // A vertical direction forces the slope to 0.00. Otherwise the slope passed in is shown to two
    // decimals.
    EXPECT_EQ(leaveDirectionField("u", "12.5").slopeText, "0.00");
    EXPECT_EQ(leaveDirectionField("ne", "12.5").slopeText, "12.50");
    // A slope stops at 89 with limited set for a bearing, while a vertical direction (999) gives
    // 0.00 without limited. An area stops at 50, and an empty entry reads 0.
    EXPECT_EQ(leaveSlopeField("95", 45).text, "89.00");
    EXPECT_TRUE(leaveSlopeField("95", 45).limited);
    EXPECT_EQ(leaveSlopeField("95", 999).text, "0.00");
    EXPECT_FALSE(leaveSlopeField("95", 999).limited);
    EXPECT_EQ(leaveAreaField("75").text, "50.000");
    EXPECT_EQ(leaveAreaField("").text, "0.000");
}

} // namespace
} // namespace qor::test
