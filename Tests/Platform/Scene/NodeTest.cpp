/*
 * Covers the scene graph and what hangs on it: how world transforms, bounding boxes and scene
 * lookup follow the parent chain, how constraints replace a node's world transform, how text is
 * measured, and how materials and texts share equal state. Local values set on nodes are combined
 * with those of their ancestors, and constraints then work on the combined result without changing
 * the local values. The sharing tests change or drop one owner and check that the others keep
 * their values and that nothing is held too long.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Platform/Scene/Constraint.h"
#include "Platform/Scene/Cylinder.h"
#include "Platform/Scene/Material.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Sphere.h"
#include "Platform/Scene/Text.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Tests/Support/VectorAssertions.h"

using scene::Matrix4;
using scene::Node;
using scene::Vector3;
using testsupport::expectNear;

namespace {

constexpr float nodeHalfPi = std::numbers::pi_v<float> / 2;

// How far apart two positions may be and still count as the same here.
constexpr float nodeTolerance = 1e-5f;

}  // namespace

TEST(Node, WorldTransformComposesThroughTheParentChain) {
    auto scene = scene::Scene::create();
    auto globe = Node::create();
    globe->setScale({2, 2, 2});
    globe->setOrientation(scene::Quaternion::fromAxisAngle({0, 1, 0}, nodeHalfPi));
    globe->setPosition({10, 0, 0});
    auto marker = Node::create();
    marker->setPosition({0, 0, 1});
    auto label = Node::create();
    label->setPosition({0, -1, 0});
    scene->rootNode()->addChildNode(globe);
    globe->addChildNode(marker);
    marker->addChildNode(label);

    // (0,0,1) scaled by 2, turned a quarter about y onto +x, moved by 10.
    expectNear(marker->worldPosition(), {12, 0, 0}, nodeTolerance);
    // The label's offset passes through the globe's scale and turn as well: -1 along y becomes -2.
    // Likewise a point one unit along the label's z lands 2 further along x, at 14.
    expectNear(label->worldPosition(), {12, -2, 0}, nodeTolerance);
    expectNear(label->worldTransform().transformPoint({0, 0, 1}), {14, -2, 0}, nodeTolerance);

    // Moving an ancestor moves the descendants' cached world transforms too.
    globe->setPosition({0, 5, 0});
    // The marker is now at (2, 5, 0), and the label hangs 2 below it at y = 3. The earlier reads
    // may have filled the caches, so this fails if moving the globe does not invalidate its
    // grandchildren.
    expectNear(label->worldPosition(), {2, 3, 0}, nodeTolerance);
}

TEST(Node, TransformRoundTripsThroughPositionOrientationScaleAndPivot) {
    auto node = Node::create();
    Matrix4 m = Matrix4::scaling({1, 2, 3}) * Matrix4::rotation(0.5f, {1, 0, 1}) * Matrix4::translation({4, 5, 6});
    node->setTransform(m);
    expectNear(node->position(), {4, 5, 6}, nodeTolerance);
    expectNear(node->scale(), {1, 2, 3}, nodeTolerance);
    // The matrix is rebuilt from the separate parts, so all 16 entries are compared to catch an
    // error that the individual getters would not show.
    const Matrix4 back = node->transform();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.at(i / 4, i % 4), m.at(i / 4, i % 4), 1e-5f);

    // The pivot is the origin of rotation and scale: the pivot point stays put.
    auto pivoted = Node::create();
    pivoted->setPivot(Matrix4::translation({1, 0, 0}));
    pivoted->setEulerAngles({0, 0, nodeHalfPi});
    // The pivot point lands on the node's position, here the origin. The point at x = 2 is one
    // unit from the pivot, and the quarter turn swings that unit from +x to +y.
    expectNear(pivoted->worldTransform().transformPoint({1, 0, 0}), {0, 0, 0}, nodeTolerance);
    expectNear(pivoted->worldTransform().transformPoint({2, 0, 0}), {0, 1, 0}, nodeTolerance);
}

TEST(Node, ChildrenMoveBetweenParentsAndCyclesAreRefused) {
    auto a = Node::create();
    auto b = Node::create();
    auto child = Node::create();
    a->addChildNode(child);
    // A node has one parent at a time, so adding it to b must also take it out of a's list.
    b->addChildNode(child);
    EXPECT_TRUE(a->childNodes().empty());
    ASSERT_EQ(b->childNodes().size(), 1u);
    EXPECT_EQ(child->parent(), b);

    // The call must leave both nodes as they were. If b went under its own child, a walk up the
    // parents or down the children would never end.
    child->addChildNode(b);  // b is child's ancestor
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_TRUE(child->childNodes().empty());

    auto first = Node::create();
    b->insertChildNode(first, 0);
    EXPECT_EQ(b->childNodes().front(), first);
    child->removeFromParentNode();
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(b->childNodes().size(), 1u);
}

TEST(Node, SceneIsFoundFromAnyDescendantOfItsRoot) {
    auto scene = scene::Scene::create();
    auto node = Node::create();
    auto inner = Node::create();
    node->addChildNode(inner);
    // A subtree without a scene above it answers null. Attaching its top node is enough for the
    // inner one to find the scene.
    EXPECT_EQ(inner->scene(), nullptr);
    scene->rootNode()->addChildNode(node);
    EXPECT_EQ(inner->scene(), scene);
    inner->setName("inner");
    EXPECT_EQ(scene->rootNode()->childNodeWithName("inner"), inner);
    // Without recursion only direct children are searched, and "inner" is a grandchild of the
    // root.
    EXPECT_EQ(scene->rootNode()->childNodeWithName("inner", false), nullptr);
}

TEST(Node, BoundingBoxCoversGeometryAndMovedChildren) {
    auto node = Node::create(scene::Sphere::create(1));
    auto child = Node::create(scene::Cylinder::create(0.5f, 2));
    child->setPosition({3, 0, 0});
    node->addChildNode(child);
    auto box = node->boundingBox();
    expectNear(box.min, {-1, -1, -1}, nodeTolerance);
    // The child's box is shifted by the child's position before it is merged: a radius of 0.5
    // around x = 3 reaches 3.5, while the sphere still sets the lower bound of -1.
    expectNear(box.max, {3.5f, 1, 1}, nodeTolerance);
    // A node with nothing to enclose gives the default box.
    EXPECT_EQ(Node::create()->boundingBox(), scene::BoundingBox{});
}

TEST(Constraint, RunInListOrderParentsFirstAndReplaceTheWorldTransform) {
    auto scene = scene::Scene::create();
    auto parent = Node::create();
    auto child = Node::create();
    child->setPosition({0, 1, 0});
    scene->rootNode()->addChildNode(parent);
    parent->addChildNode(child);
    std::vector<std::string> order;
    // The name and the move are copied into the block because it outlives this call, while order
    // is captured by reference and must outlive the constraints. The translation is the right
    // factor, so it applies after the proposed transform and shifts along world axes.
    auto record = [&order](std::string name, Vector3 move) {
        return scene::TransformConstraint::create([&order, name, move](Node&, const Matrix4& proposed) {
            order.push_back(name);
            return proposed * Matrix4::translation(move);
        });
    };
    // The child's list is set before the parent's, so the expected order cannot come from the
    // order of these calls. The child is first proposed (10, 1, 0), and its two constraints then
    // add 1 each to z.
    child->setConstraints(Node::ConstraintList{record("child 1", {0, 0, 1}), record("child 2", {0, 0, 1})});
    parent->setConstraints(Node::ConstraintList{record("parent", {10, 0, 0})});

    scene->update();
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child 1", "child 2"}));
    // Each constraint received its predecessor's result; the child sits on
    // its parent's constrained transform; model values are untouched.
    expectNear(child->worldPosition(), {10, 1, 2}, nodeTolerance);
    expectNear(parent->worldPosition(), {10, 0, 0}, nodeTolerance);
    expectNear(child->position(), {0, 1, 0}, nodeTolerance);

    // Every frame runs them again.
    order.clear();
    scene->update();
    EXPECT_EQ(order.size(), 3u);
}

TEST(Constraint, ABlockMayReplaceItsNodesListWhileTheListRuns) {
    auto scene = scene::Scene::create();
    auto node = Node::create();
    scene->rootNode()->addChildNode(node);
    std::vector<std::string> order;
    auto record = [&order](std::string name) {
        return scene::TransformConstraint::create([&order, name](Node&, const Matrix4& proposed) {
            order.push_back(name);
            return proposed * Matrix4::translation({1, 0, 0});
        });
    };
    // The first constraint is held only by the list it replaces.
    node->setConstraints(
        Node::ConstraintList{scene::TransformConstraint::create([&order, &record](Node& self, const Matrix4& proposed) {
                                 order.push_back("replacer");
                                 // This drops the list that holds the running block. The run has
                                 // to keep the list alive by itself, or the block and its captures
                                 // would be destroyed before it returns and "old" would never be
                                 // reached.
                                 self.setConstraints(Node::ConstraintList{record("new")});
                                 return proposed;
                             }),
                             record("old")});

    scene->update();
    // The run finishes the list it started with; the next one runs the new list.
    EXPECT_EQ(order, (std::vector<std::string>{"replacer", "old"}));
    order.clear();
    scene->update();
    EXPECT_EQ(order, (std::vector<std::string>{"new"}));
    // A frame starts again from the node's own values, so the shift is 1 and not 2: what "old"
    // added in the first frame is not carried over.
    expectNear(node->worldPosition(), {1, 0, 0}, nodeTolerance);
}

TEST(Constraint, ListMayBeAbsentEmptyOrCleared) {
    auto node = Node::create();
    // No list and an empty list are different states. Code reading them must test for presence
    // before it looks at the contents.
    EXPECT_FALSE(node->constraints().has_value());
    node->setConstraints(Node::ConstraintList{});
    ASSERT_TRUE(node->constraints().has_value());
    EXPECT_TRUE(node->constraints()->empty());
    node->setConstraints(std::nullopt);
    EXPECT_FALSE(node->constraints().has_value());
}

TEST(Constraint, LookAtTurnsMinusZTowardTheTargetKeepingPositionAndScale) {
    auto scene = scene::Scene::create();
    auto centre = Node::create();
    auto marker = Node::create();
    marker->setPosition({0, 0, 5});
    marker->setScale({2, 2, 2});
    scene->rootNode()->addChildNode(centre);
    scene->rootNode()->addChildNode(marker);
    marker->setConstraints(Node::ConstraintList{scene::LookAtConstraint::create(centre)});

    // No scene update runs in this test: asking for the world transform is enough to apply the
    // constraint, and it must notice when the marker has moved since the last read.
    auto world = marker->worldTransform();
    expectNear(world.translationPart(), {0, 0, 5}, nodeTolerance);
    expectNear(world.scalePart(), {2, 2, 2}, nodeTolerance);
    // The scale of 2 lengthens transformed directions, so they are normalized before comparing.
    // From z = 5 the centre already lies along -z, and no turn is needed yet.
    expectNear(world.transformVector({0, 0, -1}).normalized(), {0, 0, -1}, nodeTolerance);

    marker->setPosition({5, 0, 0});
    world = marker->worldTransform();
    // From (5, 0, 0) the centre lies along -x. The next check shows that turning there adds no
    // roll, since +y stays up.
    expectNear(world.transformVector({0, 0, -1}).normalized(), {-1, 0, 0}, nodeTolerance);
    expectNear(world.transformVector({0, 1, 0}).normalized(), {0, 1, 0}, nodeTolerance);
}

TEST(Constraint, BlockMayReadItsOwnNodesWorldTransformWithoutRecursing) {
    auto node = Node::create();
    node->setPosition({1, 2, 3});
    Vector3 seen;
    node->setConstraints(Node::ConstraintList{scene::TransformConstraint::create([&seen](Node& n, const Matrix4& m) {
        // While the constraint runs, the node answers with its unconstrained position, (1, 2, 3).
        // Evaluating constraints again here would call this block without end. The outer read then
        // gets the identity the block returned, hence the origin.
        seen = n.worldPosition();
        return Matrix4::identity();
    })});
    expectNear(node->worldPosition(), {0, 0, 0}, nodeTolerance);
    expectNear(seen, {1, 2, 3}, nodeTolerance);
}

// A block is kept inside its constraint when it is small, in a std::function
// otherwise or when given as one: each way it runs with the state it keeps
// between frames, and lets go of what it holds with the constraint.
TEST(Constraint, BlocksRunKeepTheirStateAndLetGoOfWhatTheyHoldHoweverGiven) {
    using Make = std::function<std::shared_ptr<scene::TransformConstraint>(std::shared_ptr<int>)>;
    // The maker receives a shared counter to store in its block, so the counter's use count shows
    // whether the block is still alive.
    struct Case {
        const char* name;
        Make make;
    };
    // Each block moves the node along x by the number of times it has run.
    const Case cases[] = {
        {"a small lambda",
         [](std::shared_ptr<int> held) {
             // The lambda is mutable because it raises its own copy of runs. The count survives
             // between frames only if the stored block itself is called, not a fresh copy of it.
             return scene::TransformConstraint::create([held, runs = 0.0f](Node&, const Matrix4& m) mutable {
                 Matrix4 out = m;
                 out.m41 += ++runs;
                 return out;
             });
         }},
        {"a lambda too large to keep inside",
         [](std::shared_ptr<int> held) {
             // 32 floats at 4 bytes each make 128 bytes of captured state. Adding padding[0],
             // which is zero, reads the array without changing the result.
             std::array<float, 32> padding{};
             return scene::TransformConstraint::create([held, padding, runs = 0.0f](Node&, const Matrix4& m) mutable {
                 Matrix4 out = m;
                 out.m41 += ++runs + padding[0];
                 return out;
             });
         }},
        {"a std::function",
         [](std::shared_ptr<int> held) {
             scene::TransformConstraint::Block block = [held, runs = 0.0f](Node&, const Matrix4& m) mutable {
                 Matrix4 out = m;
                 out.m41 += ++runs;
                 return out;
             };
             return scene::TransformConstraint::create(std::move(block));
         }},
    };
    for (const Case& c : cases) {
        auto held = std::make_shared<int>(0);
        auto node = Node::create();
        node->setPosition({1, 0, 0});
        node->setConstraints(Node::ConstraintList{c.make(held)});
        // More than one owner shows that the block kept its copy of the pointer after the maker
        // returned.
        EXPECT_GT(held.use_count(), 1) << c.name;
        Matrix4 proposed = Matrix4::identity();
        const auto& constraint = node->constraints()->front();
        // The constraint is applied directly, so the number of runs is known. Both calls get the
        // same identity matrix, and going from 1 to 2 can only come from state kept in the block.
        EXPECT_FLOAT_EQ(constraint->apply(*node, proposed).m41, 1) << c.name;
        EXPECT_FLOAT_EQ(constraint->apply(*node, proposed).m41, 2) << c.name;
        node->setConstraints(std::nullopt);
        // Only the local pointer is left. A higher count would mean that the block was not
        // destroyed along with its constraint.
        EXPECT_EQ(held.use_count(), 1) << c.name;
    }
    // An empty block keeps what is proposed.
    auto node = Node::create();
    node->setPosition({1, 2, 3});
    // Calling an empty std::function throws, so this case must be caught before the call.
    node->setConstraints(Node::ConstraintList{scene::TransformConstraint::create(scene::TransformConstraint::Block{})});
    expectNear(node->worldPosition(), {1, 2, 3}, nodeTolerance);
}

TEST(Text, MeasuresItsLinesInFontUnitsAndTakesAttributedFontAndColour) {
    ui::TextAttributes attributes;
    attributes.font = ui::Font::systemFont(100);
    attributes.foregroundColor = ui::Color::redColor();
    auto text = scene::Text::create(ui::AttributedString("Wide line\nx", attributes), 0);
    EXPECT_EQ(text->font(), *attributes.font);
    EXPECT_EQ(std::get<ui::Color>(text->firstMaterial()->diffuseContents()), ui::Color::redColor());
    auto box = text->boundingBox();
    EXPECT_FLOAT_EQ(box.min.x, 0);
    // The width is that of the longest line, not the sum of both. The 0 given at creation is the
    // depth, which leaves the box flat in z.
    EXPECT_NEAR(box.max.x, attributes.font->widthOfText("Wide line"), 1e-3);
    EXPECT_NEAR(box.max.y, attributes.font->ascender(), 1e-3);
    // The second line hangs below the first.
    EXPECT_NEAR(box.min.y, attributes.font->descender() - attributes.font->lineHeight(), 1e-3);
    EXPECT_FLOAT_EQ(box.max.z, 0);

    text->setString("Wide line, longer");
    // The box must be measured anew after the string changes; a cached one would keep the old
    // width.
    EXPECT_GT(text->boundingBox().max.x, box.max.x);
    EXPECT_EQ(scene::Text::create("", 0)->boundingBox(), scene::BoundingBox{});
}

TEST(Material, MaterialsThatLookAlikeStayApartWhenOneChanges) {
    // Markers built alike start out looking the same; each is then styled on its own.
    auto first = scene::Material::create();
    auto second = scene::Material::create();
    // The setters run in the same order with the same values, so both materials pass through equal
    // looks and may end up sharing one.
    for (const auto& material : {first, second}) {
        material->setDiffuseContents(ui::Color::clearColor());
        material->setTransparency(0.5);
    }
    // Changing one material must give it a look of its own. Writing into a shared one would also
    // turn the first red and flip its culling, which is still at the default, back.
    second->setDiffuseContents(ui::Color::redColor());
    second->setCullMode(scene::Material::CullMode::front);
    EXPECT_EQ(std::get<ui::Color>(first->diffuseContents()), ui::Color::clearColor());
    EXPECT_EQ(first->cullMode(), scene::Material::CullMode::back);
    EXPECT_EQ(std::get<ui::Color>(second->diffuseContents()), ui::Color::redColor());
    EXPECT_DOUBLE_EQ(second->transparency(), 0.5);

    // Changed back, the second looks like the first again, and the first still answers for itself.
    second->setDiffuseContents(ui::Color::clearColor());
    second->setCullMode(scene::Material::CullMode::back);
    // The two may share a look again at this point, so the test repeats the check in the other
    // direction: changes to the first must not reach the second.
    first->setDoubleSided(true);
    first->setReadsFromDepthBuffer(false);
    EXPECT_FALSE(second->isDoubleSided());
    EXPECT_TRUE(second->readsFromDepthBuffer());
    EXPECT_TRUE(first->isDoubleSided());
    EXPECT_FALSE(first->readsFromDepthBuffer());

    // A fresh material is white and opaque whatever others were changed to.
    auto fresh = scene::Material::create();
    EXPECT_EQ(std::get<ui::Color>(fresh->diffuseContents()), ui::Color::rgba(1, 1, 1, 1));
    EXPECT_DOUBLE_EQ(fresh->transparency(), 1.0);
    EXPECT_FALSE(fresh->isDoubleSided());
}

TEST(Material, AnImageIsHeldOnlyWhileAMaterialShowsIt) {
    auto image = ui::ImageRenderer({4, 4}, 1).image([](ui::GraphicsContext& c) {
        c.fillEllipse({0, 0, 4, 4}, ui::Color::redColor());
    });
    // A weak pointer observes the image without keeping it alive.
    std::weak_ptr<ui::Image> watched = image;
    auto first = scene::Material::create();
    auto second = scene::Material::create();
    first->setDiffuseContents(image);
    second->setDiffuseContents(image);
    // With the local pointer and the first material gone, the second is the only owner left.
    // Releasing one user of a shared look must not release the look itself.
    image.reset();
    first.reset();
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(std::get<std::shared_ptr<ui::Image>>(second->diffuseContents()), watched.lock());
    // Materials that look alike keep one look between them; none keeps a look no material has.
    second->setDiffuseContents(ui::Color::blueColor());
    // Replacing the contents has to free the old look at once. A table that kept unused looks
    // would hold on to the image here.
    EXPECT_TRUE(watched.expired());
}

TEST(Material, LooksThatAreNotANumberComeAndGoSafely) {
    // A look with a NaN equals nothing, itself included, so it can never be found again to be shared or let go.
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // The materials of a round are destroyed at its end, so the following round meets whatever
    // they may have left behind.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::shared_ptr<scene::Material>> materials;
        for (int i = 0; i < 4; ++i) {
            auto material = scene::Material::create();
            material->setTransparency(notANumber);
            // This setter moves away from a look that already contains a NaN and makes another, so
            // replacing such a look is tested as well as creating it.
            material->setDiffuseContents(ui::Color::rgba(notANumber, 0, 0, 1));
            materials.push_back(material);
        }
        EXPECT_TRUE(std::isnan(materials.back()->transparency()));
        // Leaving a NaN look for an ordinary one must affect this material alone. The others are
        // checked with isnan because a NaN compares unequal even to itself.
        materials.front()->setTransparency(0.25);
        EXPECT_DOUBLE_EQ(materials.front()->transparency(), 0.25);
        EXPECT_TRUE(std::isnan(materials[1]->transparency()));
    }
}

TEST(Text, TextsInOneFontShareItAndEachKeepsTheFontItWasGiven) {
    auto a = scene::Text::create("a", 0);
    auto b = scene::Text::create("b", 0);
    a->setFont(ui::Font::systemFont(20));
    b->setFont(ui::Font::systemFont(20));
    // Addresses are compared, not values: two separate but equal fonts must end up as one shared
    // object.
    EXPECT_EQ(&a->font(), &b->font());
    // Here b must be pointed at another font. Overwriting the shared one in place would make a
    // bold too.
    b->setFont(ui::Font::boldSystemFont(21));
    EXPECT_EQ(a->font(), ui::Font::systemFont(20));
    EXPECT_EQ(b->font(), ui::Font::boldSystemFont(21));
}
