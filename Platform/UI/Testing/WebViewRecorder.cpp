/*
 * Stands in for the web engine while a recorder lives: a view that asks for an engine gets one
 * that fetches nothing, logs the URL and reports the load as started. The engines and the recorder
 * work on one shared State. The engine never reports the end of a load; the test does, through
 * finishLoad or failLoad.
 */
#include "Platform/UI/Testing/WebViewRecorder.h"

#include "Platform/UI/Private/WebEngine.h"

namespace ui::testing {

namespace {
// The view is known by its identity, not its address: a later view may be built where a freed one was.
struct Request {
    std::weak_ptr<const platform::Object> view;
    std::string url;
};

// Equal when neither orders before the other, which compares ownership and so still works once the
// object has died and lock() would give null.
bool isSameObject(const std::weak_ptr<const platform::Object>& a, const std::weak_ptr<const platform::Object>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

struct WebViewRecorder::State final : detail::WebEngineProvider {
    std::vector<Request> requests;
    std::vector<Navigation> navigations;
    int reloads = 0;

    // Records instead of loading; the load starts at once, as an engine reports it.
    struct Engine final : detail::WebEngine {
        Engine(std::weak_ptr<State> state, WebView& view) : state(std::move(state)), view(view) {}
        void load(const platform::URLRequest& request) override {
            auto s = state.lock();
            if (!s) return;
            s->navigations.push_back({request.url.absoluteString(), true});
            // Both lists are filled before the view is told, so code run by didStartLoad already
            // finds this load in them.
            s->requests.push_back({view.weak_from_this(), request.url.absoluteString()});
            detail::WebEngineAccess::didStartLoad(view);
        }
        void reload() override {
            auto s = state.lock();
            if (!s) return;
            ++s->reloads;
            detail::WebEngineAccess::didStartLoad(view);
        }
        void stop() override {}
        // Weak, so an engine that outlives the recorder does nothing on load or reload.
        std::weak_ptr<State> state;
        WebView& view;
    };

    std::weak_ptr<State> self;
    std::unique_ptr<detail::WebEngine> makeEngine(WebView& view) override {
        return std::make_unique<Engine>(self, view);
    }
    // Refused URLs go into navigations only, so requests holds just the loads that started.
    void navigationRefused(WebView&, const std::string& url) override { navigations.push_back({url, false}); }
};

WebViewRecorder::WebViewRecorder() : state_(std::make_shared<State>()) {
    // Set before the provider is installed, because makeEngine hands it to each engine; a
    // shared_ptr here would keep State alive forever.
    state_->self = state_;
    previous_ = setWebEngineProvider(state_.get());
}

// Recorders must end in reverse order of creation, since each puts back the provider it replaced.
WebViewRecorder::~WebViewRecorder() { setWebEngineProvider(static_cast<detail::WebEngineProvider*>(previous_)); }

std::vector<std::string> WebViewRecorder::requests() const {
    std::vector<std::string> out;
    for (auto& r : state_->requests) out.push_back(r.url);
    return out;
}

std::vector<std::string> WebViewRecorder::requests(const WebView& view) const {
    std::vector<std::string> out;
    std::weak_ptr<const platform::Object> identity = view.weak_from_this();
    for (auto& r : state_->requests)
        if (isSameObject(r.view, identity)) out.push_back(r.url);
    return out;
}

std::vector<WebViewRecorder::Navigation> WebViewRecorder::navigations() const { return state_->navigations; }

int WebViewRecorder::reloads() const { return state_->reloads; }

bool WebViewRecorder::navigate(WebView& view, const std::string& url) {
    // A view whose engine never started has no page to navigate from.
    if (!detail::WebEngineAccess::engine(view)) return false;
    if (!detail::WebEngineAccess::shouldNavigate(view, url, true)) return false;
    // This path doesn't pass through Engine::load, so it makes the same entries itself.
    state_->navigations.push_back({url, true});
    state_->requests.push_back({view.weak_from_this(), url});
    detail::WebEngineAccess::didStartLoad(view);
    return true;
}

void WebViewRecorder::finishLoad(WebView& view) { detail::WebEngineAccess::didFinishLoad(view, true); }

void WebViewRecorder::failLoad(WebView& view, const std::string& reason) {
    detail::WebEngineAccess::didFinishLoad(view, false, reason);
}

}  // namespace ui::testing
