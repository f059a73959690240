#pragma once
// The app's blocking busy overlay. A screen shows it before a service request and hides it when the reply
// arrives: from the moment it is added it covers the key window (or the given view) and swallows every touch;
// only one second later does it dim the screen and start a spinner, so a quick request shows none. Whether an
// overlay shows is read from the view tree each time. Callers use the class operations only; main thread.

#include <memory>
#include <vector>

#include "Platform/UI/Views/ActivityIndicator.h"
#include "Platform/UI/Views/View.h"

class LoadingIndicator final : public ui::View {
public:
    // Adds a new overlay on the next turn of the main queue, unless the key window already carries one.
    static void show(const std::shared_ptr<ui::View>& inView = nullptr);
    // On the next turn of the main queue, removes every overlay directly inside the view (the key window
    // when none is given).
    static void hide(const std::shared_ptr<ui::View>& inView = nullptr);
    static bool containsInWindow();
    // Only direct subviews count.
    static bool containsInView(const std::shared_ptr<ui::View>& view);
    static bool foundInSubviews(const std::vector<std::shared_ptr<ui::View>>& subviews);

    // The dimming layer, coloured when the spinner starts.
    std::shared_ptr<ui::View> backgroundView;
    std::shared_ptr<ui::ActivityIndicator> activityIndicator;

    void layoutSubviews() override;
    std::string className() const override { return "LoadingIndicator"; }

    LoadingIndicator();

private:
    // Builds an overlay with its layout.
    static std::shared_ptr<LoadingIndicator> load();
    // The spinner and dimming start this long after the overlay is added.
    static constexpr double dimDelaySeconds = 1.0;
};
