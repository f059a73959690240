#pragma once
// One account placed on the sphere: its record, its address in the render-ready
// model, its point on the sphere and the nodes drawn for it. The marker node
// owns this model (as its touchable object), so the model refers to the marker
// only weakly. Two placed accounts are the same when their records are the
// same account; that decides which markers survive a reload.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Extensions/Vector3.h"
#include "KestrovaViz/Models/IndexPath.h"
#include "KestrovaViz/Models/VizUserAccount.h"
#include "KestrovaViz/Nodes/TouchableNodeObject.h"

namespace viz {

class KESTROVA_VIZ_API VizUserAccountViewModel : public TouchableNodeObject {
public:
    static std::shared_ptr<VizUserAccountViewModel> create(const VizUserAccount& account, IndexPath path);
    // A placed account without a record, from bare values.
    static std::shared_ptr<VizUserAccountViewModel> create(std::string name, DataCategoryRef domainCategory,
                                                           bool hasBreach, IndexPath path);

    VizUserAccountViewModel(std::string name, LensType domainCategory, bool hasBreach,
                            std::optional<VizUserAccount> account, IndexPath path);
    VizUserAccountViewModel(const VizUserAccountViewModel&) = delete;
    VizUserAccountViewModel& operator=(const VizUserAccountViewModel&) = delete;

    const std::string& name() const;
    const LensType& domainCategory() const;
    bool hasBreach() const { return hasBreach_; }
    const std::optional<VizUserAccount>& account() const { return account_; }
    const IndexPath& path() const { return path_; }
    virtual std::int64_t groupIndex() const { return path_.section; }

    Vector3 position;

private:
    // Here, in the room the position's alignment leaves before the next field.
    bool hasBreach_;

public:
    std::optional<std::vector<std::shared_ptr<scene::Node>>> labelNodes;

    std::shared_ptr<scene::Node> node() const override { return node_.lock(); }
    void setNode(const std::shared_ptr<scene::Node>& node) override { node_ = node; }

private:
    // The name and lens, where they are not the record's own: a sphere's
    // thousands of placed accounts would otherwise carry them twice.
    struct Own {
        std::string name;
        LensType domainCategory;
    };
    std::unique_ptr<const Own> own_;
    std::optional<VizUserAccount> account_;
    IndexPath path_;
    std::weak_ptr<scene::Node> node_;
};

// Same account record (same `objectId`), or neither has a record.
KESTROVA_VIZ_API bool operator==(const VizUserAccountViewModel& lhs, const VizUserAccountViewModel& rhs);

}  // namespace viz
