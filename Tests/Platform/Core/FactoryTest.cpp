#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/BindWeak.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

namespace {

// Wires itself in setup(), where weak references to itself exist, as a screen does.
class Wired : public platform::Object {
public:
    static std::shared_ptr<Wired> create(std::string name) { return platform::Factory::make<Wired>(std::move(name)); }

    std::string name;
    std::vector<std::string> heard;
    std::function<void()> tap;
    std::function<void(const std::string&)> message;
    bool setUpWithSelf = false;

    void tapped() { heard.push_back("tap"); }
    void received(const std::string& text) { heard.push_back(text); }
    void labelled(std::string label, const std::string& text) { heard.push_back(std::move(label) + ":" + text); }
    void numbered(const std::string& label, int number) { heard.push_back(label + std::to_string(number)); }

protected:
    explicit Wired(std::string name) : name(std::move(name)) {}
    friend class platform::Factory;

private:
    void setup() {
        setUpWithSelf = platform::strongSelf(this) != nullptr;
        tap = platform::bindWeak(this, &Wired::tapped);
        message = platform::bindWeak(this, &Wired::received);
    }
};

// Has no setup(): made as it is.
class Plain : public platform::Object {
public:
    int value = 0;

protected:
    explicit Plain(int value) : value(value) {}
    friend class platform::Factory;
};

}  // namespace

TEST(Factory, RunsSetupOnceTheObjectIsSharedAndPassesTheArguments) {
    auto wired = Wired::create("screen");
    EXPECT_EQ(wired->name, "screen");
    EXPECT_TRUE(wired->setUpWithSelf);
    EXPECT_EQ(platform::Factory::make<Plain>(7)->value, 7);
}

TEST(BindWeak, CallsTheMethodWhileTheObjectLivesAndNothingAfter) {
    auto wired = Wired::create("screen");
    auto tap = wired->tap;
    auto message = wired->message;
    tap();
    message("hello");
    EXPECT_EQ(wired->heard, (std::vector<std::string>{"tap", "hello"}));

    // A control passes itself to its action; a method that takes nothing drops it.
    std::function<void(int)> withArgument = platform::bindWeak(wired.get(), &Wired::tapped);
    withArgument(42);
    EXPECT_EQ(wired->heard.size(), 3u);

    std::weak_ptr<Wired> watch = wired;
    wired.reset();
    EXPECT_TRUE(watch.expired()) << "the callbacks do not keep their target alive";
    tap();
    message("after");
}

TEST(BindWeak, PassesTheBoundArgumentsFirstAndTheSameOnEveryCall) {
    auto wired = Wired::create("screen");
    std::string label = "row";
    // A method taking its bound argument by value must not empty the callback's copy for the next call.
    std::function<void(const std::string&)> labelled = platform::bindWeak(wired.get(), &Wired::labelled, label);
    label = "changed";
    labelled("first");
    labelled("second");
    // The callback's own arguments are dropped when the method takes only the bound ones.
    std::function<void(int)> bound = platform::bindWeak(wired.get(), &Wired::numbered, "n", 7);
    bound(42);
    EXPECT_EQ(wired->heard, (std::vector<std::string>{"row:first", "row:second", "n7"}));

    wired.reset();
    labelled("after");
    bound(1);
}
