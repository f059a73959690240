/*
 * Covers helpers that read from scene nodes and build geometry for them: world positions,
 * extraction of points and indices, a line between two points, and matrix printing. The extraction
 * test feeds raw buffers with bytes left over, to show that the amount of data decides how much is
 * read and that an incomplete last item is dropped.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "KestrovaViz/Extensions/NodeExtensions.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Scene/Geometry.h"
#include "Platform/Scene/Node.h"

using scene::GeometryElement;
using scene::GeometrySource;

TEST(NodeExtensions, PositionInWorldFollowsTheParents) {
    auto parent = scene::Node::create();
    parent->setPosition({10, 0, 0});
    auto child = scene::Node::create();
    child->setPosition({1, 2, 3});
    parent->addChildNode(child);
    // The parent's offset is added to the child's own position: 10 + 1 gives 11 on x, while y and
    // z stay as they are.
    EXPECT_EQ(viz::positionInWorld(*child), (scene::Vector3{11, 2, 3}));
}

TEST(NodeExtensions, ReadsPackedPointsAndIndicesWhateverTheirDeclarations) {
    // 40 bytes of points: three whole points and four bytes left over.
    std::vector<std::uint8_t> pointBytes(40, 0);
    const float second[3] = {1, 2, 3};
    // A point takes 12 bytes, three floats of 4, so this offset fills the second point and leaves
    // the others at zero.
    std::memcpy(pointBytes.data() + 12, second, sizeof second);
    auto source = GeometrySource::create(pointBytes, GeometrySource::Semantic::vertex, 1, true, 3, 4, 0, 12);
    // Seven bytes of indices: three whole indices.
    auto element = GeometryElement::create(std::vector<std::uint8_t>{1, 0, 2, 0, 3, 0, 9},
                                           GeometryElement::PrimitiveType::triangles, 1, 2);
    auto node = scene::Node::create(scene::Geometry::create({source}, {element}));
    const auto points = viz::vertices(*node);
    // The source was declared with a count of 1, yet three points come back, because 40 / 12 gives
    // 3 with 4 bytes over.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1], (viz::Vector3{1, 2, 3}));
    // Each index is two bytes with the low one first, so 1, 0 reads as 1. The seventh byte, 9, has
    // no partner and is ignored.
    EXPECT_EQ(viz::indices(*node), (std::vector<std::uint16_t>{1, 2, 3}));

    // A node without geometry and a geometry without a vertex source both give empty lists, so
    // callers need no check beforehand.
    auto bare = scene::Node::create();
    EXPECT_TRUE(viz::vertices(*bare).empty());
    EXPECT_TRUE(viz::indices(*bare).empty());
    auto normalsOnly = scene::Node::create(scene::Geometry::create({GeometrySource::createNormals({{0, 0, 1}})}, {}));
    EXPECT_TRUE(viz::vertices(*normalsOnly).empty());
    EXPECT_TRUE(viz::indices(*normalsOnly).empty());
}

TEST(NodeExtensions, LineGeometryJoinsItsTwoPoints) {
    // Both ends are the same point on purpose: the line has no length but must keep two vertices.
    const auto line = viz::lineFrom({1, 1, 1}, {1, 1, 1});
    ASSERT_EQ(line->elements().size(), 1u);
    EXPECT_EQ(line->elements()[0]->primitiveType(), GeometryElement::PrimitiveType::line);
    const auto source = line->source(GeometrySource::Semantic::vertex);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->vectors().size(), 2u);
}

TEST(NodeExtensions, PrettyPrintWritesFourRows) {
    platform::testing::ConsoleCapture console;
    viz::prettyPrint(scene::Matrix4::identity());
    ASSERT_EQ(console.lines().size(), 1u);
    // The four rows arrive as one console entry with line breaks inside it and none at the end.
    EXPECT_EQ(console.lines()[0], "1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1");
}
