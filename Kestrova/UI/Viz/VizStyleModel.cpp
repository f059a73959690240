/*
 * Decides how each account's marker and label on the sphere look: size, face images, transparency,
 * zoom level and placement. Rendering sets the images and a neutral opacity. The transform
 * constraints built here then run inside the scene and set the transparency and position that
 * follow zoom and camera. Both sides read the selection and filter through currentState(), which
 * falls back to an empty state once the data model is gone. rendersUnchanged() compares a marker
 * with what those two stages would produce, so a change to either stage must be matched there.
 */
#include "Kestrova/UI/Viz/VizStyleModel.h"

#include <algorithm>

#include "KestrovaViz/Extensions/HullIndexModel.h"
#include "Kestrova/UI/Viz/VizUserAccountExtensions.h"
#include "Platform/Scene/Action.h"

namespace {

// Carries a zoom level as the integer that cylinderAt() uses as an index into a marker's content
// nodes.
class ZoomContentLevel final : public viz::MarkerContentLevel {
public:
    explicit ZoomContentLevel(ZoomLevel level) : level_(level) {}
    std::int64_t value() const override { return static_cast<std::int64_t>(level_); }

private:
    ZoomLevel level_;
};

// Gives null for a missing node or level and for an index outside the content nodes, so callers
// test the result instead of checking the range themselves.
std::shared_ptr<viz::MarkerCylinderNode> cylinderAt(const viz::MarkerNodeRef& node,
                                                    const viz::MarkerContentLevelRef& level) {
    if (!node || !level) return nullptr;
    const auto index = level->value();
    if (index < 0 || index >= static_cast<std::int64_t>(node->contentNodes.size())) return nullptr;
    return node->contentNodes[static_cast<std::size_t>(index)];
}

// Hands out the slot itself by reference, so callers must hold sharedStyleMutex() for as long as
// they use it.
std::shared_ptr<VizStyleModel>& sharedStyle() {
    static std::shared_ptr<VizStyleModel> style;
    return style;
}

std::mutex& sharedStyleMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

// Accepts 0 and 1; any other number, such as -1 or 2, gives nullopt rather than a nearest level.
std::optional<ZoomLevel> zoomLevelFromRawValue(std::int64_t rawValue) {
    if (rawValue == 0) return ZoomLevel::far;
    if (rawValue == 1) return ZoomLevel::near;
    return std::nullopt;
}

// Returns one of two shared immutable objects, so the constraint blocks can ask for a level on
// each run without allocating.
viz::MarkerContentLevelRef makeMarkerContentLevel(ZoomLevel level) {
    static const auto far = std::make_shared<const ZoomContentLevel>(ZoomLevel::far);
    static const auto near = std::make_shared<const ZoomContentLevel>(ZoomLevel::near);
    return level == ZoomLevel::far ? far : near;
}

// Compares by raw value, so two distinct level objects with the same value count as equal.
bool operator==(ZoomLevel lhs, const viz::MarkerContentLevel& rhs) {
    return static_cast<std::int64_t>(lhs) == rhs.value();
}

std::string title(VizStyleOptions) { return "Color & Icons & halo"; }

// Ignores the option and builds a separate model with its own image creator on each call, unlike
// sharedInstance().
std::shared_ptr<VizStyleModel> styleModel(VizStyleOptions, float radius) {
    return VizStyleModel::create(radius, VizStyleImageCreator::create());
}

// Creation happens under the lock, so two threads arriving first get the same model. The mutex is
// not recursive: nothing run by create() may call back into sharedInstance().
std::shared_ptr<VizStyleModel> VizStyleModel::sharedInstance() {
    std::lock_guard lock(sharedStyleMutex());
    auto& style = sharedStyle();
    if (!style) style = create(beta5StyleRadius, VizStyleImageCreator::create());
    return style;
}

// Passing null empties the slot, and the next sharedInstance() call builds a new default model.
// Holders of the earlier model keep theirs.
void VizStyleModel::setSharedInstance(std::shared_ptr<VizStyleModel> style) {
    std::lock_guard lock(sharedStyleMutex());
    sharedStyle() = std::move(style);
}

VizStyleModel::VizStyleModel(float radius, std::shared_ptr<StyleImageCreator> imageCreator)
    : DefaultSphereRenderingStyleModel(radius), imageCreator_(std::move(imageCreator)) {}

void VizStyleModel::setup() {
    DefaultSphereRenderingStyleModel::setup();
    // Set after the base setup so that this value stands. The marker constraint reads it to decide
    // whether to switch faces.
    alwaysLookAtCamera = true;
}

// The style holds the data model weakly, so this gives null once its owner has let it go.
std::shared_ptr<viz::RenderingDataModel> VizStyleModel::dataModel() const {
    std::lock_guard lock(dataModelMutex_);
    return dataModel_.lock();
}

void VizStyleModel::setDataModel(const std::shared_ptr<viz::RenderingDataModel>& model) {
    std::lock_guard lock(dataModelMutex_);
    dataModel_ = model;
}

// Null both when the data model is gone and when its state model is of another type.
std::shared_ptr<VizStateModel> VizStyleModel::stateModel() const {
    auto model = dataModel();
    if (!model) return nullptr;
    return std::dynamic_pointer_cast<VizStateModel>(model->stateModel());
}

// The returned read owns the state model that its state pointer points into. Keep it in a local
// variable while using the state, or the pointer may outlive its model.
VizStyleModel::StateRead VizStyleModel::currentState() const {
    static const VizState none = VizState::none();
    StateRead read;
    read.model = stateModel();
    read.state = read.model ? &read.model->currentState() : &none;
    return read;
}

// Shrinks markers and tightens label spacing as the count grows. Upper bounds are inclusive: n =
// 100 gives radius / 10 and spacing 1.6, while n = 101 falls to the next band with radius / 13 and
// 1.0.
void VizStyleModel::setMarkerRadius(std::int64_t n) {
    struct Band {
        std::int64_t upTo;
        float divisor;
        float spacing;
    };
    // The divisors follow no rule; they were tuned by eye per band.
    static constexpr Band bands[] = {{100, 10, 1.6f}, {200, 13, 1.0f}, {300, 14, 0.8f}, {400, 15, 0.7f},
                                     {500, 16, 0.6f}, {700, 19, 0.5f}, {900, 21, 0.4f}};
    // Without this test a negative count would match the first band and get the largest markers;
    // instead it takes the fallback below, as do counts above 900.
    if (n >= 0) {
        for (const auto& band : bands) {
            if (n <= band.upTo) {
                markerRadius = radius / band.divisor;
                setLabelSpacingFactor(band.spacing);
                return;
            }
        }
    }
    markerRadius = radius / 23;
    setLabelSpacingFactor(0.3f);
}

void VizStyleModel::setLowZoomMinZoomLevel(float minZoomLevel, float maxZoomLevel) {
    // Puts the threshold two sevenths of the way up the range: for 1 to 8 it is 1 + 7 / 3.5 = 3.
    setLowZoom(minZoomLevel + (maxZoomLevel - minZoomLevel) / 3.5f);
}

// True when the zoom crosses the threshold in either direction. The threshold itself belongs to
// the low side, as in level(): with 3, going from 3 to 3.1 or back reloads, but going from 2 to 3
// does not.
bool VizStyleModel::shouldReloadFor(float currentZoom, float newZoom) const {
    const float threshold = lowZoom();
    return (currentZoom <= threshold && threshold < newZoom) || (newZoom <= threshold && threshold < currentZoom);
}

void VizStyleModel::renderNode(const viz::MarkerNodeRef& node, const viz::AccountModelRef& account, bool animate) {
    DefaultSphereRenderingStyleModel::renderNode(node, account, animate);
    if (node) node->setRenderingOrder(static_cast<int>(viz::rawValue(viz::RenderingOrder::marker)));
}

// True means that rendering this account again would leave the marker as it is. A running action
// or partial opacity counts as changed, because the marker is then still on its way to its final
// look.
bool VizStyleModel::rendersUnchanged(const viz::MarkerNodeRef& node, const viz::AccountModelRef& account) {
    if (!node || node->hasActions() || node->opacity() != 1) return false;
    if (node->renderingOrder() != static_cast<int>(viz::rawValue(viz::RenderingOrder::marker))) return false;
    // The constraint in place must be the one a rendering for this account made: a new one would do the same.
    const auto made = madeConstraints_.find(node.get());
    // The map is keyed by address, which a new marker can reuse after an old one is freed;
    // comparing the locked weak pointer with the node rules out such a stale entry.
    if (made == madeConstraints_.end() || made->second.marker.lock() != node || made->second.account.lock() != account)
        return false;
    const auto& constraints = node->constraints();
    if (!constraints || constraints->size() != 1 || constraints->front() != made->second.constraint.lock())
        return false;
    // Each face as a rendering leaves it once the marker's constraint has run, as it has before any frame shows it.
    auto parent = node->parent();
    // Uses the same parent scale, with the same fallback of 1, as the constraint block, so the
    // transparencies compared below are computed from the same level.
    const auto current = level(parent ? parent->scale().x : 1.0f);
    // Both levels are checked, including the one not showing, whose faces are expected to have
    // transparency 0.
    for (const auto& contentLevel : contentLevels()) {
        auto cylinder = cylinderAt(node, contentLevel);
        if (!cylinder) continue;
        auto top = cylinder->contentMaterialTop();
        auto bottom = cylinder->contentMaterialBottom();
        // Exact float comparison works for the transparencies because the constraint stored
        // results of this same alpha(). The image lookups come last, so an earlier mismatch spares
        // them.
        if (cylinder->hasActions() || cylinder->opacity() != 1 ||
            cylinder->contentCylinderGeometry()->radius() != radiusForAccountModel(account, contentLevel) ||
            top->transparencyMode() != scene::Material::TransparencyMode::singleLayer ||
            top->transparency() != alpha(node, account, viz::MarkerNodeSide::top, contentLevel, current) ||
            bottom->transparency() != alpha(node, account, viz::MarkerNodeSide::bottom, contentLevel, current) ||
            top->diffuseContents() != image(node, account, viz::MarkerNodeSide::top, contentLevel) ||
            bottom->diffuseContents() != image(node, account, viz::MarkerNodeSide::bottom, contentLevel))
            return false;
    }
    return true;
}

// Animates only a cylinder that is currently visible; a hidden level, or a call without animation,
// goes through the base rendering. A non-null cylinder also implies a non-null node.
void VizStyleModel::renderNodeAtLevel(const viz::MarkerNodeRef& node, const viz::AccountModelRef& account,
                                      const viz::MarkerContentLevelRef& level, bool animate) {
    auto cylinder = cylinderAt(node, level);
    if (animate && cylinder && cylinder->contentMaterialTop()->transparency() > 0) {
        // Hides the marker at once, so the image swap on the next line is not seen.
        node->setOpacity(0);
        renderNodeImages(node, account, level);
        auto fadeOut = scene::Action::fadeOpacityTo(0, 0.01);
        auto shrink = scene::Action::scaleBy(0.1f, 0.01);
        auto grow = shrink->reversed();
        // The reversed action would otherwise keep the 0.01 duration of the shrink. The cylinder
        // shrinks for 0.01, waits 0.1 and regrows for 0.2, about 0.31 in all, while the marker is
        // opaque again after 0.11, just as the regrowth starts.
        grow->setDuration(0.2);
        auto pause = scene::Action::wait(0.1);
        // The marker and the cylinder each get their own fade-in: the marker's
        // comes back quickly after the pause, the cylinder's grows with it.
        node->runAction(scene::Action::sequence({pause, scene::Action::fadeOpacityTo(1, 0.01)}));
        auto fadeIn = scene::Action::fadeOpacityTo(1, grow->duration());
        auto regrow = scene::Action::group({grow, fadeIn});
        regrow->setTimingMode(scene::Action::TimingMode::easeOut);
        cylinder->runAction(
            scene::Action::sequence({scene::Action::group({shrink, fadeOut}), scene::Action::wait(0.1), regrow}));
        return;
    }
    DefaultSphereRenderingStyleModel::renderNodeAtLevel(node, account, level, false);
}

// Sets only the neutral starting values. The transparency that depends on filter and zoom is
// written to both faces later by the marker's constraint. The mode set here is also one that
// rendersUnchanged() tests for.
void VizStyleModel::renderNodeTransparency(const viz::MarkerNodeRef& node, const viz::AccountModelRef&,
                                           const viz::MarkerContentLevelRef& level) {
    auto cylinder = cylinderAt(node, level);
    if (!cylinder) return;
    cylinder->setOpacity(1);
    cylinder->contentMaterialBottom()->setTransparency(1);
    cylinder->contentMaterialTop()->setTransparencyMode(scene::Material::TransparencyMode::singleLayer);
}

// Asks for an image rather than a layer; if a layer, a null image or nothing comes back, the
// material gets empty contents.
scene::Material::Contents VizStyleModel::creatorImage(const VizImageStyle& style) const {
    auto result = imageCreator_->image(style.options(), false);
    if (auto image = std::get_if<std::shared_ptr<ui::Image>>(&result); image && *image) return *image;
    return std::monostate{};
}

// Falls through by priority: error image without an account, the shared back image for any side
// but the top, then selected, then contained in the state, then unselected. A selected account
// therefore gets the selected picture even if the state also contains it, at either zoom level.
scene::Material::Contents VizStyleModel::image(const viz::MarkerNodeRef&, const viz::AccountModelRef& account,
                                               viz::MarkerNodeSide side, const viz::MarkerContentLevelRef& level) {
    if (!account || !account->account()) {
        if (auto error = imageCreator_->errorImage()) return error;
        return std::monostate{};
    }
    if (side != viz::MarkerNodeSide::top) return creatorImage(VizImageStyle::back());
    const auto read = currentState();
    const VizState& state = *read.state;
    const auto& path = account->path();
    const auto category = corvaneDomainCategory(*account->account());
    const auto& filter = state.filterSelection().type();
    // Without an app domain category the account has no category image; it
    // shows as unselected rather than under another category's picture.
    if (category && state.isSelectedAccount(path)) {
        return creatorImage(VizImageStyle::haloCircleCategorySelected(*category, filter));
    }
    if (category && state.contains(path)) {
        // A missing level counts as far, which gives the circle without the icon.
        const bool near = level && ZoomLevel::near == *level;
        return creatorImage(near ? VizImageStyle::haloCircleCategoryWithIcon(*category, filter)
                                 : VizImageStyle::haloCircleCategory(*category, filter));
    }
    return creatorImage(VizImageStyle::unselected());
}

float VizStyleModel::alpha(const viz::MarkerNodeRef&, const viz::AccountModelRef& account, viz::MarkerNodeSide side,
                           const viz::MarkerContentLevelRef& level, const viz::MarkerContentLevelRef& currentLevel) {
    // The level not matching the current zoom is fully transparent, so only one of a marker's two
    // cylinders shows at a time.
    if (!level || !currentLevel || level->value() != currentLevel->value()) return 0.0f;
    const auto read = currentState();
    const VizState& state = *read.state;
    if (state.isNone()) return 1.0f;
    if (state.filterSelection().type().isAll()) return 1.0f;
    if (account && state.contains(account->path())) return 1.0f;
    // Reached only with a narrowing filter and an account the state does not contain, or no
    // account: the marker is dimmed to 0.1 in front and 0.5 at the back instead of disappearing.
    switch (side) {
    case viz::MarkerNodeSide::top: return 0.1f;
    case viz::MarkerNodeSide::bottom: return 0.5f;
    case viz::MarkerNodeSide::wrap: return 0.0f;
    }
    return 0.0f;
}

// A zoom exactly at the threshold is still far.
viz::MarkerContentLevelRef VizStyleModel::level(float zoom) {
    return makeMarkerContentLevel(zoom > lowZoom() ? ZoomLevel::near : ZoomLevel::far);
}

std::vector<viz::MarkerContentLevelRef> VizStyleModel::contentLevels() {
    return {makeMarkerContentLevel(ZoomLevel::far), makeMarkerContentLevel(ZoomLevel::near)};
}

std::shared_ptr<scene::TransformConstraint> VizStyleModel::transformConstraintNode(
    const viz::MarkerNodeRef& node, const viz::AccountModelRef& account) {
    auto constraint = scene::TransformConstraint::create(transformConstrainBlock(node, account));
    if (!node) return constraint;
    // A later constraint for the same marker replaces the earlier record, so rendersUnchanged()
    // accepts only the newest one.
    madeConstraints_[node.get()] = {node, account, constraint};
    // Drops records of freed markers now and then instead of on each call. The next sweep waits
    // until the map has doubled, but at least for 64 entries: 100 survivors set it to 200, 20 set
    // it to 64.
    if (madeConstraints_.size() >= sweepAt_) {
        std::erase_if(madeConstraints_, [](const auto& entry) { return entry.second.marker.expired(); });
        sweepAt_ = std::max<std::size_t>(64, 2 * madeConstraints_.size());
    }
    return constraint;
}

// The block holds style and marker weakly, so a constraint does not keep either alive; once one is
// gone it passes the proposed transform through. The account is held strongly.
scene::TransformConstraint::Block VizStyleModel::transformConstrainBlock(const viz::MarkerNodeRef& node,
                                                                         const viz::AccountModelRef& account) {
    std::weak_ptr<VizStyleModel> weakStyle = platform::weakSelf<VizStyleModel>(this);
    std::weak_ptr<viz::MarkerNode> weakMarker = node;
    return [weakStyle, weakMarker, account](scene::Node& constrained, const scene::Matrix4& proposed) {
        auto style = weakStyle.lock();
        auto marker = weakMarker.lock();
        if (!style || !marker) return proposed;
        auto parent = constrained.parent();
        const float s = parent ? parent->scale().x : 1.0f;
        const auto current = style->level(s);
        // Both levels are updated on each run, so crossing the zoom threshold shows one cylinder
        // and hides the other without a new rendering.
        for (auto zoom : {ZoomLevel::far, ZoomLevel::near}) {
            const auto level = makeMarkerContentLevel(zoom);
            auto cylinder = cylinderAt(marker, level);
            if (!cylinder) continue;
            cylinder->contentMaterialTop()->setTransparency(
                style->alpha(marker, account, viz::MarkerNodeSide::top, level, current));
            cylinder->contentMaterialBottom()->setTransparency(
                style->alpha(marker, account, viz::MarkerNodeSide::bottom, level, current));
        }
        if (style->alwaysLookAtCamera) {
            // Picks the face by the sign of the z translation; exactly 0 counts as the front.
            marker->updateSide(proposed.m43 < 0 ? viz::MarkerNodeSide::bottom : viz::MarkerNodeSide::top);
        }
        scene::Matrix4 result;
        // Takes only the position from the proposed matrix. Its rotation is left out, and the
        // scale is replaced by the parent's.
        result.m11 = result.m22 = result.m33 = s;
        result.m44 = 1;
        result.m41 = proposed.m41;
        result.m42 = proposed.m42;
        result.m43 = proposed.m43;
        return result;
    };
}

// Being selected is not enough: the state must also be of the kind that selects a group and an
// account.
bool VizStyleModel::shouldDisplayLabel(const viz::AccountModelRef& account) {
    if (!account) return false;
    const auto read = currentState();
    const VizState& state = *read.state;
    return state.kind() == VizState::Kind::selectGroupAndAccount && state.isSelectedAccount(account->path());
}

std::optional<std::vector<std::shared_ptr<viz::SceneLabel>>> VizStyleModel::sceneLabels(
    const viz::AccountModelRef& account) {
    auto label = viz::SceneLabel::create();
    label->text = account ? std::optional<std::string>(account->name()) : std::nullopt;
    label->fontColor = ui::Color::whiteColor();
    // The library's display face; its faces are the system font's family here.
    label->font = ui::Font::named("ObjektivMk2-Regular", 1000).value_or(ui::Font::systemFont(1000));
    label->maxCharCountPerRow = 23;
    label->setVerticalTextAlignment(viz::SceneLabelVerticalTextAlignment::down);
    label->setHorizontalTextAlignment(viz::SceneLabelHorizontalTextAlignment::center);
    // Offsets the very large font size: 1000 * 0.0003 gives a nominal height of 0.3. The label's
    // constraint applies this scale to both the measured box and the transform.
    label->scale = 0.0003f;
    label->type = viz::SceneLabelType::title;
    return std::vector<std::shared_ptr<viz::SceneLabel>>{label};
}

void VizStyleModel::renderLabel(const std::shared_ptr<viz::TouchableSceneLabelNode>& node,
                                const viz::AccountModelRef&) {
    // Keeps the label invisible until its constraint has placed it and sets the opacity back to 1.
    if (node) node->setOpacity(0);
}

std::shared_ptr<scene::TransformConstraint> VizStyleModel::transformConstraintLabelNode(
    const std::shared_ptr<viz::TouchableSceneLabelNode>& labelNode, const std::shared_ptr<viz::SceneLabel>& sceneLabel,
    const viz::AccountModelRef& account, const scene::Vector3& flatOffset) {
    return scene::TransformConstraint::create(transformConstraintBlock(labelNode, sceneLabel, account, flatOffset));
}

// Places the label below its marker from the parent's world position. The account and the flat
// offset have no influence on the result.
scene::TransformConstraint::Block VizStyleModel::transformConstraintBlock(
    const std::shared_ptr<viz::TouchableSceneLabelNode>& labelNode, const std::shared_ptr<viz::SceneLabel>& sceneLabel,
    const viz::AccountModelRef&, const scene::Vector3&) {
    std::weak_ptr<VizStyleModel> weakStyle = platform::weakSelf<VizStyleModel>(this);
    std::weak_ptr<viz::TouchableSceneLabelNode> weakLabel = labelNode;
    std::weak_ptr<viz::SceneLabel> weakSceneLabel = sceneLabel;
    return [weakStyle, weakLabel, weakSceneLabel](scene::Node& constrained, const scene::Matrix4& proposed) {
        auto style = weakStyle.lock();
        auto label = weakLabel.lock();
        auto description = weakSceneLabel.lock();
        if (!style || !label || !description) return proposed;
        auto parent = constrained.parent();
        auto grandparent = parent ? parent->parent() : nullptr;
        // Without both ancestors there is no position or zoom scale to work from, so the label
        // stays where proposed and its opacity is not touched.
        if (!parent || !grandparent) return proposed;
        const float s = grandparent->scale().x;
        const auto box = label->boundingBox();
        const auto size = (box.max - box.min) * description->scale;
        const auto world = parent->worldTransform();
        const auto lines = static_cast<float>(description->numberOfLines);
        scene::Matrix4 result;
        result.m41 = world.m41 + size.x * description->horizontalOffsetRate;
        // Moves down per line, plus a gap between lines, plus half the zoom scale. With spacing
        // factor 1 and s = 1, one line drops by 0.32 + 0 + 0.5 = 0.82 and two lines by 0.64 + 0.1
        // + 0.5 = 1.24.
        result.m42 = world.m42 - 0.32f * lines * style->labelSpacingFactor() - 0.1f * (lines - 1) - 0.5f * s;
        result.m43 = world.m43;
        if (description->hideLabelInBackground && world.m43 < 0) {
            // Zero width hides the label behind the sphere without moving it.
            result.m11 = 0;
        } else {
            result.m11 = result.m22 = result.m33 = description->scale;
        }
        constrained.setOpacity(1);
        return result;
    };
}
