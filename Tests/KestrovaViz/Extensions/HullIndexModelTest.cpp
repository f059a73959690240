/*
 * Covers the index-based triangle model, in which each corner holds a point index and a group
 * number that starts at -1. Status and group are derived from those numbers, updatePoint() changes
 * one of them, and lines() passes them on to the edges. The last test cuts a flat index list into
 * triangles.
 */
#include <gtest/gtest.h>

#include "KestrovaViz/Extensions/HullIndexModel.h"

using viz::IndexLine;
using viz::IndexTriangle;
using Status = viz::IndexTriangle::Status;

TEST(RenderingOrder, OnlyItsOwnRawValuesMakeACase) {
    EXPECT_EQ(viz::renderingOrderFromRawValue(90), viz::RenderingOrder::markerBackground);
    // A number between the known values gives nothing; it is not rounded to the nearest case.
    EXPECT_FALSE(viz::renderingOrderFromRawValue(75));
    EXPECT_EQ(viz::rawValue(viz::RenderingOrder::label), 200);
}

TEST(IndexTriangle, StatusAndGroupFollowTheCornersGroups) {
    IndexTriangle fresh({4, 7, 9});
    EXPECT_EQ(fresh.groups, (std::vector<std::int64_t>{-1, -1, -1}));
    EXPECT_EQ(fresh.status(), Status::unknown);
    EXPECT_EQ(fresh.group(), -1);
    EXPECT_EQ(fresh.drawingStatus, IndexTriangle::DrawingStatus::unknown);

    // A single corner at -1 makes the status unknown even when the other two agree. The group
    // equals the first corner's in each row, so {2, 2, 3} gives 2 and {-1, 2, 2} gives -1.
    const struct {
        std::vector<std::int64_t> groups;
        Status status;
        std::int64_t group;
    } cases[] = {
        {{2, 2, 2}, Status::sameGroup, 2}, {{2, 2, 3}, Status::differentGroups, 2}, {{-1, 2, 2}, Status::unknown, -1}};
    for (const auto& c : cases) {
        IndexTriangle triangle({4, 7, 9});
        triangle.updateGroups(c.groups);
        EXPECT_EQ(triangle.status(), c.status);
        EXPECT_EQ(triangle.group(), c.group);
    }
}

TEST(IndexTriangle, LinesCarryTheGroupsOfTheirEnds) {
    IndexTriangle triangle({4, 7, 9});
    triangle.updateGroups({1, 1, 2});
    // The edges join corners 0-1, 0-2 and 1-2, in that order. With groups {1, 1, 2} only the first
    // edge stays within one group.
    const auto lines = triangle.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].points(), (std::vector<std::int64_t>{4, 7}));
    EXPECT_EQ(lines[0].status(), Status::sameGroup);
    EXPECT_EQ(lines[1].points(), (std::vector<std::int64_t>{4, 9}));
    EXPECT_EQ(lines[1].groups(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(lines[1].status(), Status::differentGroups);
    EXPECT_EQ(lines[2].points(), (std::vector<std::int64_t>{7, 9}));
    EXPECT_EQ(lines[2].status(), Status::differentGroups);
    // Two ends at -1 count as different groups although the numbers are equal, whereas a triangle
    // with such a corner reports unknown.
    EXPECT_EQ(IndexLine({1, 2}, {-1, -1}).status(), Status::differentGroups);
}

TEST(IndexTriangle, UpdatePointChangesTheFirstMatchingCornerOnly) {
    IndexTriangle triangle({4, 7, 7});
    triangle.updatePoint(7, 5);
    EXPECT_EQ(triangle.groups, (std::vector<std::int64_t>{-1, 5, -1}));
    triangle.updatePoint(3, 9);
    // Cut down to 16 bits, 65536 + 4 would become 4 and wrongly match the first corner. The full
    // value has to be compared, so the groups stay as they were.
    triangle.updatePoint(65536 + 4, 9);
    EXPECT_EQ(triangle.groups, (std::vector<std::int64_t>{-1, 5, -1}));
    EXPECT_TRUE(triangle.containsPoint(4));
    EXPECT_FALSE(triangle.indexOf(-1));
}

TEST(QuickHullIndexTriangleSequence, CutsConsecutiveTriplesAndKeepsItsCursor) {
    viz::QuickHullIndexTriangleSequence sequence({0, 1, 2, 3, 4, 5, 6, 7});
    const auto triangles = sequence.remaining();
    // Eight indices make two triples, and the leftover 6 and 7 are dropped. The call also uses the
    // sequence up, so asking again gives an empty list.
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_EQ(triangles[1].points(), (std::vector<std::uint16_t>{3, 4, 5}));
    EXPECT_TRUE(sequence.remaining().empty());
    for (std::vector<std::uint16_t> shortList : {std::vector<std::uint16_t>{}, {1}, {1, 2}}) {
        viz::QuickHullIndexTriangleSequence tooShort(shortList);
        EXPECT_FALSE(tooShort.next());
    }
}
