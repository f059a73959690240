#pragma once
// A fixture that points the shared image cache at a fresh temporary folder for
// one test, so stored marker images neither leak between tests nor reach the
// user's cache.

#include <gtest/gtest.h>

#include "Platform/ImageCache/ImageCache.h"
#include "Tests/Support/TestSupport.h"

class IsolatedImageCache : public ::testing::Test {
protected:
    void SetUp() override { platform::ImageCache::shared().setDiskFolder(folder.path() / "ImageCache"); }
    void TearDown() override { platform::ImageCache::shared().setDiskFolder(platform::ImageCache::defaultFolder()); }

    testsupport::TemporaryFolder folder;
};
