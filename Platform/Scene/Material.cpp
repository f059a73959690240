#include "Platform/Scene/Material.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "Platform/Scene/Private/SceneChanges.h"

namespace scene {

// The looks in use, each once, by what they look like. A look leaves the
// table as its last material lets go of it, which may happen on any thread
// that drops a scene, hence the lock.
struct Material::LookTable {
    struct Hash {
        std::size_t operator()(const Look* look) const {
            std::size_t h = look->diffuse.index();
            const auto mix = [&h](std::size_t value) { h ^= value + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
            if (const auto* colour = std::get_if<ui::Color>(&look->diffuse)) {
                mix(std::hash<double>{}(colour->red));
                mix(std::hash<double>{}(colour->green));
                mix(std::hash<double>{}(colour->blue));
                mix(std::hash<double>{}(colour->alpha));
                mix(std::hash<const void*>{}(colour->patternImage.get()));
            } else if (const auto* image = std::get_if<std::shared_ptr<ui::Image>>(&look->diffuse)) {
                mix(std::hash<const void*>{}(image->get()));
            }
            mix(std::hash<double>{}(look->transparency));
            mix(static_cast<std::size_t>(look->transparencyMode) << 8 | static_cast<std::size_t>(look->cullMode) << 4 |
                static_cast<std::size_t>(look->doubleSided) << 2 | static_cast<std::size_t>(look->readsDepth) << 1 |
                static_cast<std::size_t>(look->writesDepth));
            return h;
        }
    };
    struct Same {
        bool operator()(const Look* a, const Look* b) const { return *a == *b; }
    };

    // Weak: the table alone keeps no look alive.
    std::unordered_map<const Look*, std::weak_ptr<const Look>, Hash, Same> looks;
    std::mutex mutex;

    static LookTable& instance() {
        // Never destroyed: materials still let go of looks as the program ends.
        static auto* table = new LookTable;
        return *table;
    }

    struct Release {
        void operator()(const Look* look) const {
            {
                auto& table = instance();
                std::lock_guard lock(table.mutex);
                // An equal look made while this one was on its way out took its entry.
                auto found = table.looks.find(look);
                if (found != table.looks.end() && found->first == look) table.looks.erase(found);
            }
            delete look;
        }
    };
};

std::shared_ptr<const Material::Look> Material::shared(Look look) {
    // A look with a value that is not a number equals no look, itself
    // included: in the table it could never be found again, not even to be
    // let go of. It stays the material's own.
    if (!(look == look)) return std::make_shared<const Look>(std::move(look));
    auto& table = LookTable::instance();
    std::unique_lock lock(table.mutex);
    auto found = table.looks.find(&look);
    if (found != table.looks.end()) {
        if (auto kept = found->second.lock()) return kept;
        table.looks.erase(found);
    }
    std::shared_ptr<const Look> made(new Look(std::move(look)), LookTable::Release{});
    table.looks.emplace(made.get(), made);
    return made;
}

template <typename Change>
void Material::change(Change&& apply) {
    Look look = *look_;
    apply(look);
    if (look == *look_) return;
    look_ = shared(std::move(look));
}

std::shared_ptr<Material> Material::create() { return std::make_shared<Material>(); }

Material::Material() {
    // Every material starts with this look: made once, and kept.
    static const std::shared_ptr<const Look> start = shared(Look{});
    look_ = start;
}

Material::~Material() = default;

void Material::setDiffuseContents(Contents contents) {
    change([&](Look& look) { look.diffuse = std::move(contents); });
    detail::contentChanged();
}

void Material::setTransparency(double transparency) {
    if (look_->transparency == transparency) return;
    change([&](Look& look) { look.transparency = transparency; });
    detail::contentChanged();
}

void Material::setTransparencyMode(TransparencyMode mode) {
    change([&](Look& look) { look.transparencyMode = mode; });
    detail::contentChanged();
}

void Material::setCullMode(CullMode mode) {
    change([&](Look& look) { look.cullMode = mode; });
    detail::contentChanged();
}

void Material::setDoubleSided(bool doubleSided) {
    change([&](Look& look) { look.doubleSided = doubleSided; });
    detail::contentChanged();
}

void Material::setReadsFromDepthBuffer(bool reads) {
    if (look_->readsDepth != reads) detail::shapeChanged();
    change([&](Look& look) { look.readsDepth = reads; });
    detail::contentChanged();
}

void Material::setWritesToDepthBuffer(bool writes) {
    // Spheres that write depth hide what the walk passes over.
    if (look_->writesDepth != writes) detail::shapeChanged();
    change([&](Look& look) { look.writesDepth = writes; });
    detail::contentChanged();
}

}  // namespace scene
