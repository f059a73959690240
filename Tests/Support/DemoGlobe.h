#pragma once
// A globe as the sphere library builds it, for the scene graph's test and benchmark: `count` image markers on a
// sphere of radius 5 (a content disc and an invisible touch disc each, kept facing the viewer by a constraint), a
// label under each that folds away on the far side, inside an invisible panning sphere, seen by a camera at
// (0, 0, 17.5) in a 375 × 667 point view with a clear background. Needs the GUI application.

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Platform/Scene/Camera.h"
#include "Platform/Scene/Constraint.h"
#include "Platform/Scene/Cylinder.h"
#include "Platform/Scene/Material.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/SceneView.h"
#include "Platform/Scene/Sphere.h"
#include "Platform/Scene/Text.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"

namespace testsupport {

struct DemoGlobe {
    std::shared_ptr<scene::Scene> world = scene::Scene::create();
    std::shared_ptr<scene::Node> camera = scene::Node::create();
    // The panning sphere and the markers, in that order.
    std::shared_ptr<scene::Node> geometryNode = scene::Node::create();
    std::shared_ptr<scene::Node> panning;
    std::shared_ptr<scene::SceneView> view = scene::SceneView::create({0, 0, 375, 667});
};

inline DemoGlobe makeDemoGlobe(int count) {
    using scene::Material;
    using scene::Matrix4;
    using scene::Node;
    using ui::Color;
    auto material = [](Material::Contents contents) {
        auto m = Material::create();
        m->setDiffuseContents(std::move(contents));
        return m;
    };

    const float radius = 5;
    DemoGlobe globe;
    globe.camera->setCamera(scene::Camera::create());
    globe.camera->setPosition({0, 0, 17.5f});
    globe.world->rootNode()->addChildNode(globe.camera);
    globe.world->rootNode()->addChildNode(globe.geometryNode);
    globe.panning = Node::create(scene::Sphere::create(radius));
    globe.panning->geometry()->firstMaterial()->setDiffuseContents(Color::white(0.5, 0));
    globe.geometryNode->addChildNode(globe.panning);

    std::vector<std::shared_ptr<ui::Image>> images;
    for (int i = 0; i < 8; ++i) {
        images.push_back(ui::ImageRenderer({64, 64}, 2).image([i](ui::GraphicsContext& c) {
            c.fillEllipse({0, 0, 64, 64}, Color::rgba(0.2 + 0.1 * i, 0.5, 0.9 - 0.1 * i));
            c.drawText(std::string(1, static_cast<char>('A' + i)), {0, 14, 64, 40}, ui::Font::boldSystemFont(30),
                       Color::whiteColor(), ui::TextAlignment::center);
        }));
    }

    // The markers' own quarter turns put the cylinder's top cap towards +z.
    Matrix4 turns = Matrix4::rotate(Matrix4::identity(), std::numbers::pi_v<float> / 2, 1, 0, 0);
    turns = Matrix4::rotate(turns, std::numbers::pi_v<float> / 2, 0, 0, 1);
    const float golden = std::numbers::pi_v<float> * (3 - std::sqrt(5.0f));
    for (int i = 0; i < count; ++i) {
        const float y = 1 - 2 * (i + 0.5f) / count;
        const float ring = std::sqrt(1 - y * y);
        auto marker = Node::create();
        marker->setPosition(scene::Vector3{std::cos(golden * i) * ring, y, std::sin(golden * i) * ring} * radius);
        auto facing = scene::TransformConstraint::create([](Node& node, const Matrix4& m) {
            auto parent = node.parent();
            const float s = parent ? parent->scale().x : 1.0f;
            Matrix4 out = Matrix4::scaling({s, s, s});
            out.m41 = m.m41;
            out.m42 = m.m42;
            out.m43 = m.m43;
            return out;
        });
        // Declared as the library declares its markers', so frames pass over those the globe hides.
        facing->declare(scene::Constraint::Placement::keepsPositionScaledAsParent);
        marker->setConstraints(Node::ConstraintList{facing});
        globe.geometryNode->addChildNode(marker);

        auto disc = scene::Cylinder::create(0.2f, 0.01f);
        disc->setMaterials({material(Color::clearColor()), material(images[static_cast<std::size_t>(i) % 8]),
                            material(images[static_cast<std::size_t>(i + 3) % 8])});
        auto content = Node::create(disc);
        content->setTransform(turns);
        content->setRenderingOrder(100);
        marker->addChildNode(content);

        auto touch = Node::create(scene::Cylinder::create(0.3f, 0.005f));
        touch->geometry()->firstMaterial()->setDiffuseContents(Color::clearColor());
        touch->setTransform(Matrix4::rotate(Matrix4::identity(), std::numbers::pi_v<float> / 2, 1, 0, 0));
        touch->setRenderingOrder(100);
        marker->addChildNode(touch);

        auto text = scene::Text::create("Account " + std::to_string(i), 0);
        text->setFont(ui::Font::systemFont(1000));
        text->firstMaterial()->setDiffuseContents(Color::whiteColor());
        text->firstMaterial()->setReadsFromDepthBuffer(false);
        auto label = Node::create(text);
        label->setRenderingOrder(200);
        const auto box = text->boundingBox();
        auto placing = scene::TransformConstraint::create([box](Node& node, const Matrix4& m) {
            auto parent = node.parent();
            if (!parent) return m;
            const Matrix4 p = parent->worldTransform();
            const float k = 0.0002f;
            // Labels of markers on the far side fold away.
            Matrix4 out = Matrix4::scaling({p.m43 < 0 ? 0 : k, k, k});
            out.m41 = p.m41 - (box.max.x - box.min.x) * k / 2;
            out.m42 = p.m42 - 0.35f;
            out.m43 = p.m43;
            return out;
        });
        placing->declare(scene::Constraint::Placement::foldsBehindParent);
        label->setConstraints(Node::ConstraintList{placing});
        marker->addChildNode(label);
    }
    globe.view->setScene(globe.world);
    globe.view->setPointOfView(globe.camera);
    globe.view->setBackgroundColor(Color::clearColor());
    return globe;
}

}  // namespace testsupport
