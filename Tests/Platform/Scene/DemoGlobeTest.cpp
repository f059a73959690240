// Draws a demo globe as the sphere library will build it (image markers that
// keep facing the viewer, labels under them, an invisible panning sphere
// hiding the far side) and writes the picture beside the test binary, so a
// change in the renderer can be looked at.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

#include "Platform/Scene/Camera.h"
#include "Platform/Scene/Constraint.h"
#include "Platform/Scene/Cylinder.h"
#include "Platform/Scene/Material.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/SceneView.h"
#include "Platform/Scene/Sphere.h"
#include "Platform/Scene/Text.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"

using scene::Material;
using scene::Matrix4;
using scene::Node;
using scene::Vector3;
using ui::Color;

namespace {

std::shared_ptr<ui::Image> markerImage(const Color& colour, const std::string& letter) {
    return ui::ImageRenderer({64, 64}, 1).image([&](ui::GraphicsContext& c) {
        c.fillEllipse({0, 0, 64, 64}, colour);
        c.drawText(letter, {0, 14, 64, 40}, ui::Font::boldSystemFont(30), Color::whiteColor(), ui::TextAlignment::center);
    });
}

}  // namespace

TEST(SceneView, DrawsADemoGlobeOfFiveHundredImageMarkersWithLabels) {
    const int count = 500;
    const float radius = 5;
    auto world = scene::Scene::create();
    auto camera = Node::create();
    camera->setCamera(scene::Camera::create());
    camera->setPosition({0, 0, 17.5f});
    world->rootNode()->addChildNode(camera);
    auto globe = Node::create();
    globe->setOrientation(scene::Quaternion::fromAxisAngle({1, 0.3f, 0}, 0.4f));
    world->rootNode()->addChildNode(globe);
    auto panning = Node::create(scene::Sphere::create(radius));
    panning->geometry()->firstMaterial()->setDiffuseContents(Color::white(0.5, 0));
    globe->addChildNode(panning);

    const Color palette[] = {Color::rgb(0x6599FE), Color::rgb(0xF5A623), Color::rgb(0x7ED321), Color::rgb(0xD0021B)};
    std::vector<std::shared_ptr<ui::Image>> images;
    for (int i = 0; i < 4; ++i) images.push_back(markerImage(palette[i], std::string(1, static_cast<char>('A' + i))));

    // The markers' own quarter turns put the cylinder's top cap towards +z.
    Matrix4 turns = Matrix4::rotate(Matrix4::identity(), std::numbers::pi_v<float> / 2, 1, 0, 0);
    turns = Matrix4::rotate(turns, std::numbers::pi_v<float> / 2, 0, 0, 1);
    auto faceViewer = scene::TransformConstraint::create([](Node& node, const Matrix4& proposed) {
        auto parent = node.parent();
        const float s = parent ? parent->scale().x : 1.0f;
        Matrix4 m = Matrix4::scaling({s, s, s});
        m.m41 = proposed.m41;
        m.m42 = proposed.m42;
        m.m43 = proposed.m43;
        return m;
    });
    const float golden = std::numbers::pi_v<float> * (3 - std::sqrt(5.0f));
    for (int i = 0; i < count; ++i) {
        const float y = 1 - 2 * (i + 0.5f) / count;
        const float ring = std::sqrt(1 - y * y);
        const Vector3 position = Vector3{std::cos(golden * i) * ring, y, std::sin(golden * i) * ring} * radius;

        auto marker = Node::create();
        marker->setPosition(position);
        marker->setConstraints(Node::ConstraintList{faceViewer});
        globe->addChildNode(marker);

        auto disc = scene::Cylinder::create(0.3f, 0.01f);
        auto wrap = Material::create();
        wrap->setDiffuseContents(Color::clearColor());
        auto top = Material::create();
        top->setDiffuseContents(images[static_cast<std::size_t>(i) % images.size()]);
        auto bottom = Material::create();
        bottom->setDiffuseContents(images[(static_cast<std::size_t>(i) + 1) % images.size()]);
        disc->setMaterials({wrap, top, bottom});
        auto content = Node::create(disc);
        content->setTransform(turns);
        content->setRenderingOrder(100);
        marker->addChildNode(content);

        auto text = scene::Text::create("Account " + std::to_string(i), 0);
        text->setFont(ui::Font::systemFont(1000));
        text->firstMaterial()->setDiffuseContents(Color::whiteColor());
        text->firstMaterial()->setReadsFromDepthBuffer(false);
        auto label = Node::create(text);
        label->setRenderingOrder(200);
        auto box = text->boundingBox();
        label->setConstraints(Node::ConstraintList{scene::TransformConstraint::create(
            [box](Node& node, const Matrix4& proposed) {
                auto parent = node.parent();
                if (!parent) return proposed;
                const Matrix4 p = parent->worldTransform();
                const float k = 0.00025f;
                // Labels of markers on the far side fold away.
                Matrix4 m = Matrix4::scaling({p.m43 < 0 ? 0 : k, k, k});
                m.m41 = p.m41 - (box.max.x - box.min.x) * k / 2;
                m.m42 = p.m42 - 0.55f;
                m.m43 = p.m43;
                return m;
            })});
        marker->addChildNode(label);
    }

    auto view = scene::SceneView::create({0, 0, 375, 667});
    view->setBackgroundColor(Color::rgb(0x10172A));
    view->setScene(world);
    view->setPointOfView(camera);
    view->setAntialiasingMode(scene::SceneView::AntialiasingMode::multisampling4X);
    auto image = view->snapshot();
    ASSERT_TRUE(image);

    const auto path = std::filesystem::current_path() / "SceneDemoGlobe.png";
    ASSERT_TRUE(image->writePNG(path));
    EXPECT_GT(std::filesystem::file_size(path), 10000u);

    // Front markers show, and the view's background shows around the globe.
    auto isBackground = [](const Color& c) {
        return std::fabs(c.red - 0x10 / 255.0) < 0.01 && std::fabs(c.green - 0x17 / 255.0) < 0.01 &&
               std::fabs(c.blue - 0x2A / 255.0) < 0.01;
    };
    EXPECT_TRUE(isBackground(image->pixelColor(2, 2)));
    int front = 0;
    for (const auto& marker : globe->childNodes()) {
        const Vector3 p = marker->worldPosition();
        if (marker == panning || p.z < 2) continue;
        const Vector3 at = view->projectPoint(p);
        front += isBackground(image->pixelColor(static_cast<int>(at.x * image->scale()),
                                                static_cast<int>(at.y * image->scale())))
                     ? 0
                     : 1;
    }
    EXPECT_GT(front, 100);
}
