#pragma once
// One scene animation bound to the node that runs it, with an optional
// completion: what the globe's animation builders return and its runners play
// one after another or together.

#include <functional>
#include <memory>

#include "KestrovaViz/Export.h"

namespace scene {
class Action;
class Node;
}  // namespace scene

namespace viz {

struct KESTROVA_VIZ_API SphereAction {
    std::shared_ptr<scene::Action> action;
    std::shared_ptr<scene::Node> targetNode;
    std::function<void()> completion;

    // Starts the action on its node on a later turn of the main queue, beside
    // the node's other actions. Once it has finished, `completion` and then
    // `runCompletion` run on the main queue; neither runs when the node's
    // actions are removed first. Returns the action that is started.
    std::shared_ptr<scene::Action> run(std::function<void()> runCompletion) const;
};

}  // namespace viz
