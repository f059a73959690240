#pragma once
// The unsupported-provider screen decides nothing and calls no service; the interactor and presenter keep the
// scene's shape. Main thread only.

#include <memory>

class UnsupportedEmailDisplayLogic {
public:
    virtual ~UnsupportedEmailDisplayLogic() = default;
};

class UnsupportedEmailPresentationLogic {
public:
    virtual ~UnsupportedEmailPresentationLogic() = default;
};

class UnsupportedEmailPresenter final : public UnsupportedEmailPresentationLogic {
public:
    std::weak_ptr<UnsupportedEmailDisplayLogic> viewController;
};

class UnsupportedEmailBusinessLogic {
public:
    virtual ~UnsupportedEmailBusinessLogic() = default;
};

class UnsupportedEmailDataStore {
public:
    virtual ~UnsupportedEmailDataStore() = default;
};

class UnsupportedEmailInteractor final : public UnsupportedEmailBusinessLogic, public UnsupportedEmailDataStore {
public:
    std::shared_ptr<UnsupportedEmailPresentationLogic> presenter;
};
