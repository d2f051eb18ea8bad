// The view writer: its three styles byte for byte on small views worked out by hand, generated
// views read back as written and recognised again, and the views it refuses.
#include "agidata/view_write.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "agidata/view.h"
#include "tests/support/view_plans.h"

namespace {

using agidata::ViewCel;
using agidata::ViewPlan;
using agidata::ViewStyle;
using agidata::ViewWriteProblem;
using Bytes = std::vector<std::uint8_t>;

// The height is worked out from the pixel count, which must therefore be a multiple of the width:
// 17 pixels at width 17 give one row. A brace list is evaluated left to right, so the size is read
// before the vector is moved away.
ViewCel cel_of(int width, std::uint8_t transparent, std::vector<std::uint8_t> pixels) {
    return {
        width, static_cast<int>(pixels.size()) / width, transparent, false, 0, std::move(pixels)};
}

// One loop of one cel.
ViewPlan single(ViewCel cel, std::array<std::uint8_t, 2> header = {1, 1},
                std::optional<std::string> description = std::nullopt) {
    ViewPlan plan;
    plan.header = header;
    plan.loops = {{-1, {std::move(cel)}}};
    // Presence is kept apart from the text: an empty string still counts as a description, nullopt
    // does not.
    plan.has_description = description.has_value();
    if (description) plan.description.assign(description->begin(), description->end());
    return plan;
}

// Loop 0 holds `cel`; loop 1 mirrors it.
ViewPlan mirrored(ViewCel cel, ViewStyle style) {
    ViewPlan plan;
    plan.style = style;
    // The second loop brings no cels; its 0 names loop 0 as the source, while -1 in the first
    // means that the loop has cels of its own.
    plan.loops = {{-1, {std::move(cel)}}, {0, {}}};
    return plan;
}

// Runs each plan through all three styles. Three of the rows are cases where the styles part; the
// first and the last are cases where they must agree, so a change to one style that leaks into the
// others shows up.
TEST(ViewWrite, StylesByteForByte) {
    // Header 01 01, two loops, both at 9; loop 0's one cel at 12, flagged with loop 0.
    const Bytes head = {1, 1, 2, 0, 0, 9, 0, 9, 0, 1, 3, 0, 6, 1, 0x80};
    // Seven bytes of file header put the loop at 7. Its cel offset 3 is counted from the loop's
    // start, which puts the cel at 10. The rows below add the cel's own three-byte header and its
    // pixel data.
    const Bytes one_loop = {1, 1, 1, 0, 0, 7, 0, 1, 3, 0};
    auto with = [](Bytes bytes, std::initializer_list<std::uint8_t> rest) {
        bytes.insert(bytes.end(), rest);
        return bytes;
    };
    struct Case {
        const char* what;
        ViewPlan plan;
        Bytes canonical, chunk_empty2, chunk_abs;
    };
    // A row byte holds the colour in its high four bits and the run length in its low four: E1 is
    // one pixel of 14, 43 three of 4. The two zeros at the end are transparent and go unwritten,
    // but flipped they lead the row and need 02. The row thus takes 3 bytes as stored and 4
    // flipped, and one 00 of padding makes up the difference.
    const ViewCel grows = cel_of(6, 0, {14, 4, 4, 4, 0, 0});    // e1 43 00, flipped 02 43 e1 00
    const ViewCel shrinks = cel_of(6, 0, {0, 0, 4, 4, 4, 14});  // the other way round
    // Stored, this row is a lone 00. The style that counts its flipped form as 2 bytes adds 2 - 1
    // = 1 byte of padding, the others none.
    ViewCel empty = cel_of(6, 0, {0, 0, 0, 0, 0, 0});
    const Case cases[] = {
        {"flipped rows longer: one 00 in every style", mirrored(grows, {}),
         with(head, {0xE1, 0x43, 0, 0}), with(head, {0xE1, 0x43, 0, 0}),
         with(head, {0xE1, 0x43, 0, 0})},
        {"flipped rows shorter: padded only by chunk-abs", mirrored(shrinks, {}),
         with(head, {0x02, 0x43, 0xE1, 0}), with(head, {0x02, 0x43, 0xE1, 0}),
         with(head, {0x02, 0x43, 0xE1, 0, 0})},
        {"an empty row counts 2 flipped in chunk-empty2", mirrored(empty, {}), with(head, {0}),
         with(head, {0, 0}), with(head, {0})},
        {"a trailing transparent run over 15 pixels",
         single(cel_of(17, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
         with(one_loop, {17, 1, 0, 0x11, 0}), with(one_loop, {17, 1, 0, 0x11, 0x0F, 0}),
         with(one_loop, {17, 1, 0, 0x11, 0x0F, 0})},
        {"runs split at 15 from the left; the description last",
         single(cel_of(17, 0, std::vector<std::uint8_t>(17, 5)), {0, 1}, "Hi"),
         Bytes{0, 1, 1, 16, 0, 7, 0, 1, 3, 0, 17, 1, 0, 0x5F, 0x52, 0, 'H', 'i', 0},
         Bytes{0, 1, 1, 16, 0, 7, 0, 1, 3, 0, 17, 1, 0, 0x5F, 0x52, 0, 'H', 'i', 0},
         Bytes{0, 1, 1, 16, 0, 7, 0, 1, 3, 0, 17, 1, 0, 0x5F, 0x52, 0, 'H', 'i', 0}},
    };
    for (const Case& c : cases) {
        // The order must match kViewStyles, since s indexes both.
        const Bytes* expected[] = {&c.canonical, &c.chunk_empty2, &c.chunk_abs};
        for (std::size_t s = 0; s < agidata::kViewStyles.size(); ++s) {
            ViewPlan plan = c.plan;
            // Replaces whatever style the row's plan was built with, so the style given to
            // mirrored() has no effect in this test.
            plan.style = agidata::kViewStyles[s];
            const agidata::ViewWriting writing = agidata::write_view(plan);
            ASSERT_EQ(writing.problem, ViewWriteProblem::none) << c.what;
            EXPECT_EQ(writing.bytes, *expected[s])
                << c.what << ", " << agidata::view_style_name(plan.style);
        }
    }
}

// What a generated view shows when read is what it was written from, and plan_view finds a
// plan that writes the same bytes again.
TEST(ViewWrite, GeneratedViewsReadBackAndAreRecognised) {
    // Counts the seeds whose bytes change from one style to the next, so that the test cannot pass
    // on views too plain to tell the styles apart.
    std::size_t styles_differ = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        Bytes written[3];
        for (std::size_t s = 0; s < agidata::kViewStyles.size(); ++s) {
            const ViewPlan plan = testsupport::generated_view_plan(seed, agidata::kViewStyles[s]);
            const agidata::ViewWriting writing = agidata::write_view(plan);
            ASSERT_EQ(writing.problem, ViewWriteProblem::none) << seed;
            written[s] = writing.bytes;

            agidata::View view;
            ASSERT_EQ(agidata::read_view(writing.bytes, view).problem, agidata::ViewProblem::none);
            EXPECT_EQ(view.header, plan.header);
            EXPECT_EQ(view.has_description, plan.has_description);
            EXPECT_EQ(view.description, plan.description);
            ASSERT_EQ(view.loops.size(), plan.loops.size());
            for (std::size_t l = 0; l < plan.loops.size(); ++l) {
                // A mirroring loop has no cels in the plan, so its cel count is checked against
                // the loop it names. One step is enough, because the writer refuses a mirror of a
                // mirror.
                const std::size_t source = plan.loops[l].mirror_of < 0
                                               ? l
                                               : static_cast<std::size_t>(plan.loops[l].mirror_of);
                ASSERT_EQ(view.loops[l].cels.size(), plan.loops[source].cels.size());
                for (std::size_t c = 0; c < view.loops[l].cels.size(); ++c) {
                    const ViewCel expected = testsupport::shown_cel(plan, l, c);
                    const ViewCel& cel = view.loops[l].cels[c];
                    EXPECT_EQ(cel.mirrored, plan.loops[l].mirror_of >= 0) << seed << " " << l;
                    EXPECT_EQ(cel.width, expected.width);
                    EXPECT_EQ(cel.pixels, expected.pixels) << seed << " loop " << l << " cel " << c;
                }
            }

            ViewPlan found;
            // The style found is not compared with plan.style: where two styles write the same
            // bytes, the file cannot tell which one made it. What must hold is that the found plan
            // gives the same bytes and the same mirror links.
            const agidata::ViewPlanReading reading = agidata::plan_view(writing.bytes, found);
            ASSERT_TRUE(reading.reproduced) << seed << " " << agidata::view_style_name(plan.style);
            EXPECT_EQ(agidata::write_view(found).bytes, writing.bytes);
            for (std::size_t l = 0; l < plan.loops.size(); ++l) {
                EXPECT_EQ(found.loops[l].mirror_of, plan.loops[l].mirror_of) << seed << " " << l;
            }
        }
        if (written[0] != written[1] && written[1] != written[2]) ++styles_differ;
    }
    // The seeds hold views on which the three styles write three different files.
    EXPECT_GT(styles_differ, 10u);
}

// Rows that no style writes so (two runs of one colour side by side): the view is drawn the
// same when written again, but not byte for byte.
TEST(ViewWrite, AViewOfNoStyleIsWrittenAsItShows) {
    // One cel, 8 wide, with transparent colour 15: 42 43 are runs of 2 and 3 pixels in colour 4,
    // and the last 3 pixels are left transparent. The writer joins the two runs, 2 + 3 = 5, into
    // 45.
    const Bytes odd = {1, 1, 1, 0, 0, 7, 0, 1, 3, 0, 8, 1, 15, 0x42, 0x43, 0};
    ViewPlan plan;
    const agidata::ViewPlanReading reading = agidata::plan_view(odd, plan);
    ASSERT_EQ(reading.reading.problem, agidata::ViewProblem::none);
    EXPECT_FALSE(reading.reproduced);
    EXPECT_EQ(plan.style, ViewStyle::canonical);
    EXPECT_EQ(agidata::write_view(plan).bytes,
              (Bytes{1, 1, 1, 0, 0, 7, 0, 1, 3, 0, 8, 1, 15, 0x45, 0}));
}

// Cels name their loop in 3 bits: the mirror of loop 8 is written as cels of its own.
TEST(ViewWrite, MirrorOfALoopPastSevenIsACopy) {
    ViewPlan plan;
    for (int l = 0; l < 9; ++l) plan.loops.push_back({-1, {cel_of(3, 0, {1, 2, 0})}});
    // The number 8 needs a fourth bit, yet the plan is accepted. The reader must find the flipped
    // row 0 2 1 in loop 9, while loop 8 keeps 1 2 0.
    plan.loops.push_back({8, {}});
    const agidata::ViewWriting writing = agidata::write_view(plan);
    ASSERT_EQ(writing.problem, ViewWriteProblem::none);
    agidata::View view;
    ASSERT_EQ(agidata::read_view(writing.bytes, view).problem, agidata::ViewProblem::none);
    EXPECT_EQ(view.loops[9].cels[0].pixels, (std::vector<std::uint8_t>{0, 2, 1}));
    EXPECT_EQ(view.loops[8].cels[0].pixels, (std::vector<std::uint8_t>{1, 2, 0}));
}

TEST(ViewWrite, RefusedPlans) {
    const ViewCel good = cel_of(2, 0, {1, 2});
    auto plan_of = [](std::vector<agidata::LoopPlan> loops) {
        ViewPlan plan;
        plan.loops = std::move(loops);
        return plan;
    };
    // Loop and cel counts and a cel's width are single bytes, so 256 is the first value that does
    // not fit; a colour has four bits, so 16 is the first bad one.
    ViewPlan many_loops = plan_of(std::vector<agidata::LoopPlan>(256, {-1, {good}}));
    ViewPlan many_cels = plan_of({{-1, std::vector<ViewCel>(256, good)}});
    ViewCel wide = cel_of(256, 0, std::vector<std::uint8_t>(256, 1));
    ViewCel bad_colour = cel_of(2, 0, {1, 16});
    ViewCel short_pixels = good;
    short_pixels.pixels.pop_back();
    ViewPlan with_00 = plan_of({{-1, {good}}});
    with_00.has_description = true;
    with_00.description = {'a', 0, 'b'};
    // Two cels of 255x255 pixels that alternate colours: 2 x 255 x 256 bytes of rows.
    std::vector<std::uint8_t> busy(255 * 255);
    // Colours 1 and 2 change at every pixel and neither is the transparent 0, so a row is 255 runs
    // of one byte plus the closing 00. One cel comes to 65280 bytes of rows, both to 130560.
    for (std::size_t i = 0; i < busy.size(); ++i) busy[i] = static_cast<std::uint8_t>(1 + i % 2);
    ViewPlan large = plan_of({{-1, {cel_of(255, 0, busy), cel_of(255, 0, busy)}}});
    struct Case {
        ViewPlan plan;
        ViewWriteProblem problem;
        // The place the writer must report; -1 means that the fault is not tied to one loop, or
        // not to one cel.
        int loop, cel;
    };
    const Case cases[] = {
        {plan_of({}), ViewWriteProblem::no_loops, -1, -1},
        {many_loops, ViewWriteProblem::too_many_loops, -1, -1},
        {plan_of({{-1, {good}}, {-1, {}}}), ViewWriteProblem::no_cels, 1, -1},
        {many_cels, ViewWriteProblem::too_many_cels, 0, -1},
        {plan_of({{-1, {good, wide}}}), ViewWriteProblem::cel_size, 0, 1},
        {plan_of({{-1, {short_pixels}}}), ViewWriteProblem::cel_size, 0, 0},
        {plan_of({{-1, {good}}, {-1, {good, bad_colour}}}), ViewWriteProblem::bad_colour, 1, 1},
        {plan_of({{-1, {good}}, {2, {}}}), ViewWriteProblem::mirror_missing, 1, -1},
        {plan_of({{-1, {good}}, {1, {}}}), ViewWriteProblem::mirror_of_itself, 1, -1},
        {plan_of({{-1, {good}}, {0, {}}, {1, {}}}), ViewWriteProblem::mirror_of_mirror, 2, -1},
        {with_00, ViewWriteProblem::description_has_00, -1, -1},
        {large, ViewWriteProblem::too_large, -1, -1},
    };
    for (const Case& c : cases) {
        const agidata::ViewWriting writing = agidata::write_view(c.plan);
        EXPECT_EQ(writing.problem, c.problem) << static_cast<int>(c.problem);
        EXPECT_EQ(writing.loop, c.loop) << static_cast<int>(c.problem);
        EXPECT_EQ(writing.cel, c.cel) << static_cast<int>(c.problem);
        EXPECT_TRUE(writing.bytes.empty());
    }
}

}  // namespace
