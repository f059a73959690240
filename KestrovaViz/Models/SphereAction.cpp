/*
 * Plays an action followed by a completion step as one sequence, so the callbacks wait for the
 * animation's end.
 */
#include "KestrovaViz/Models/SphereAction.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Scene/Action.h"
#include "Platform/Scene/Node.h"

namespace viz {

std::shared_ptr<scene::Action> SphereAction::run(std::function<void()> runCompletion) const {
    auto finished = scene::Action::run(
        [completion = completion, runCompletion = std::move(runCompletion)](scene::Node&) {
            if (completion) completion();
            if (runCompletion) runCompletion();
        },
        platform::DispatchQueue::main());
    auto sequence = scene::Action::sequence({action, finished});
    // The block holds its own references, so this struct may go away before it runs. Without a
    // node nothing starts and neither callback runs.
    platform::DispatchQueue::main().async([node = targetNode, sequence] {
        if (node) node->runAction(sequence);
    });
    return sequence;
}

}  // namespace viz
