// Draws a demo globe as the sphere library will build it (image markers that
// keep facing the viewer, labels under them, an invisible panning sphere
// hiding the far side) and writes the picture beside the test binary, so a
// change in the renderer can be looked at.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "Platform/Scene/Node.h"
#include "Platform/Scene/SceneView.h"
#include "Platform/UI/Drawing/Image.h"
#include "Tests/Support/DemoGlobe.h"
#include "Tests/Support/ScreenTestSupport.h"

using scene::Vector3;
using ui::Color;

TEST(SceneView, DrawsADemoGlobeOfFiveHundredImageMarkersWithLabels) {
    auto demo = testsupport::makeDemoGlobe(500);
    const auto& globe = demo.geometryNode;
    const auto& panning = demo.panning;
    globe->setOrientation(scene::Quaternion::fromAxisAngle({1, 0.3f, 0}, 0.4f));
    const auto& view = demo.view;
    view->setBackgroundColor(Color::rgb(0x10172A));
    view->setAntialiasingMode(scene::SceneView::AntialiasingMode::multisampling4X);
    auto image = view->snapshot();
    ASSERT_TRUE(image);

    const auto path = testsupport::screenshotPath("Scene", "demo-globe");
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
