#pragma once
// What the sign-up profile steps share on screen: the forward item on the right of the navigation bar (the app
// font's medium face at 17 points, white while enabled, white at the step's own alpha while disabled) and the
// push onto the step's navigation stack. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/BarItems.h"
#include "Platform/UI/ViewController.h"

// Created disabled, with `accessibilityIdentifier` for the test driver.
std::shared_ptr<ui::BarButtonItem> makeSignUpNextItem(const std::string& title, double disabledAlpha,
                                                      const std::string& accessibilityIdentifier,
                                                      std::function<void()> action);
// Pushes `next`, animated, onto the stack `from` sits in; nothing without either.
void pushSignUpStep(const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<ui::ViewController>& next);
