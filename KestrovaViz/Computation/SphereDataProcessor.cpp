/*
 * Lays accounts out on a sphere: it groups them, generates the points, gives each group a patch of
 * neighbouring points, then optionally adds connections and facets. Points are handled by index:
 * `used` carries claimed points from one group to the next and `pointGroups` records each point's
 * group. `positions` leads from a point's coordinates back to the placed account, so all groups
 * must be placed before the hull passes look accounts up. The base DataProcessor places nothing
 * and returns a model holding just the state.
 */
#include "KestrovaViz/Computation/SphereDataProcessor.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "KestrovaViz/Computation/SpherePointGenerator.h"
#include "Platform/Core/Console.h"

namespace viz {

std::shared_ptr<RenderingDataModel> DataProcessor::generateDisplayData(
    const std::vector<VizUserAccount>&, std::shared_ptr<RenderingStateModel> stateModel) {
    if (!stateModel) stateModel = DefaultRenderingStateModel::create();
    return RenderingDataModel::create(std::move(stateModel));
}

std::shared_ptr<RenderingDataModel> DataProcessor::renderData(const std::vector<VizUserAccount>&,
                                                              const std::shared_ptr<RenderingStyleModel>&,
                                                              std::shared_ptr<RenderingStateModel> stateModel) {
    if (!stateModel) stateModel = DefaultRenderingStateModel::create();
    return RenderingDataModel::create(std::move(stateModel));
}

std::shared_ptr<SphereDataProcessor> SphereDataProcessor::create() { return std::make_shared<SphereDataProcessor>(); }

SphereDataProcessor::SphereDataProcessor()
    : defaultGroupingFunction_([](const std::vector<VizUserAccount>& accounts) {
          // Accounts whose domain categories share a raw value land in one group.
          return VizSet<VizUserAccount>(accounts).group(
              [](const UserAccount& account) { return account.domainCategory().rawValue(); });
      }) {}

// A groupingFunction set by the owner replaces the default, but the sorting applies to both. The
// order matters beyond display: earlier groups claim their points first, and a group's place here
// becomes the second number of its accounts' index paths.
std::vector<VizNamedSet<VizUserAccount>> SphereDataProcessor::group(const std::vector<VizUserAccount>& accounts) {
    const auto grouping = groupingFunction ? groupingFunction(accounts) : defaultGroupingFunction_(accounts);
    return renderingSmallToBigGroups ? grouping.sortedAsc() : grouping.sortedDesc();
}

namespace {

using PositionMap = std::unordered_map<std::string, std::shared_ptr<VizUserAccountViewModel>>;

// The key is the written-out coordinates, so a lookup must use the very point an account was
// placed at; a recomputed, slightly different one would miss. A point without an account gives
// null.
std::shared_ptr<VizUserAccountViewModel> placedAt(const PositionMap& positions, const Vector3& point) {
    auto found = positions.find(hashString(point));
    return found == positions.end() ? nullptr : found->second;
}

std::vector<std::int64_t> groupsOf(const IndexTriangle& triangle, const std::vector<std::int64_t>& pointGroups) {
    std::vector<std::int64_t> groups;
    // An index past the end reads as -1, the same mark an unclaimed point carries.
    for (auto point : triangle.points()) groups.push_back(point < pointGroups.size() ? pointGroups[point] : -1);
    return groups;
}

}  // namespace

std::shared_ptr<RenderingDataModel> SphereDataProcessor::generateDisplayData(
    const std::vector<VizUserAccount>& accounts, std::shared_ptr<RenderingStateModel> stateModel) {
    if (!stateModel) stateModel = DefaultRenderingStateModel::create();
    auto result = RenderingDataModel::create(std::move(stateModel));
    const auto generator = SpherePointGenerator::create();
    const auto n = static_cast<std::int64_t>(accounts.size());
    const double sphereRadius = radius;

    const double spacing = generator->minAndPointLeftOutCountDistances(n, 0.08, 2.0, sphereRadius).min;
    // Points count as neighbours up to one and a half times the spacing: a spacing of 0.4 gives
    // 0.6.
    const double neighbourDistance = spacing * 1.5;
    const auto points = generator->generateFibonacciCoordinates(sphereRadius, n, false);
    const auto neighbours = generator->nearestNeighbor(points, neighbourDistance);
    UsedPointMap used;
    std::vector<std::int64_t> pointGroups(points.size(), -1);
    const auto groups = group(accounts);
    // The accounts by where they are placed, read only to join connections
    // and facets to their accounts: without them the keys, three numbers
    // written out for each account, are not made at all.
    PositionMap positions;
    const bool joinsPlaces = accountConnectionType != AccountConnectionType::none || showFacets;

    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& named = groups[g];
        auto groupModel = RenderingGroupModel::create();
        const auto wanted = static_cast<std::int64_t>(named.set.items.size());

        std::vector<std::int64_t> patch;
        // One request may return fewer points than asked for, so the loop asks again for the rest:
        // if 10 are wanted and 7 arrive, the next round asks for 3. Points are marked as used
        // before that next request.
        while (static_cast<std::int64_t>(patch.size()) < wanted) {
            auto more = generator->nearestList(neighbours, wanted - static_cast<std::int64_t>(patch.size()),
                                               static_cast<std::int64_t>(points.size()), used);
            patch.insert(patch.end(), more.begin(), more.end());
            for (auto point : patch) used[point] = true;
            // Without this exit, an empty answer would leave the patch short and the loop would
            // repeat the same request forever.
            if (more.empty()) break;
        }
        // The group number is also the index its model gets in `displayGroups`, because each
        // completed pass appends exactly one model. The hull passes below rely on this.
        for (auto point : patch) pointGroups[static_cast<std::size_t>(point)] = static_cast<std::int64_t>(g);

        std::vector<Vector3> groupPositions;
        groupPositions.reserve(named.set.items.size());
        groupModel->accounts.reserve(named.set.items.size());
        std::size_t i = 0;
        for (const auto& account : named.set.items) {
            if (i >= patch.size()) {
                // Only a grouping that hands out more accounts than were given
                // gets here; the model keeps the groups completed so far.
                platform::consoleLine("ERROR " + std::to_string(i));
                // The group being filled has not been appended yet, so it is left out, and the
                // hull passes do not run.
                return result;
            }
            const auto point = points[static_cast<std::size_t>(patch[i])];
            ++i;
            groupPositions.push_back(point);
            // The position was pushed just before, hence the minus one, while the group is
            // appended only after the loop. The third account of the second group gets (2, 1).
            const auto path = IndexPath::make(static_cast<std::int64_t>(groupPositions.size()) - 1,
                                              static_cast<std::int64_t>(result->displayGroups.size()));
            auto placed = VizUserAccountViewModel::create(account, path);
            placed->position = point;
            // The map copies the pointer before the move below empties it, so connections and
            // facets refer to the same view models as the group.
            if (joinsPlaces) positions[hashString(point)] = placed;
            groupModel->accounts.push_back(std::move(placed));
        }

        if (accountConnectionType == AccountConnectionType::showGroupConnections) {
            // The pairs index `groupPositions`, which was filled in the order of the group's
            // items, so the same numbers select the accounts.
            for (const auto& [a, b] : generator->connections(groupPositions, neighbourDistance)) {
                const auto& first = named.set.items[static_cast<std::size_t>(a)];
                const auto& second = named.set.items[static_cast<std::size_t>(b)];
                // A groupingFunction may mix domain categories within one group, so equality is
                // tested for each pair; a breach on either side also rules the line out.
                if (first.hasBreach() || second.hasBreach() || !(first.domainCategory() == second.domainCategory()))
                    continue;
                auto connection = VizUserAccountConnectionViewModel::create();
                connection->accountA = placedAt(positions, groupPositions[static_cast<std::size_t>(a)]);
                connection->accountB = placedAt(positions, groupPositions[static_cast<std::size_t>(b)]);
                groupModel->accountConnections.push_back(std::move(connection));
            }
        }
        result->displayGroups.push_back(std::move(groupModel));
    }

    if (showFacets) {
        for (auto& triangle : generator->quickHullIndices(points).triangles) {
            // The corners' groups are handed over before the status and group are read.
            triangle.updateGroups(groupsOf(triangle, pointGroups));
            const bool same = triangle.status() == IndexTriangle::Status::sameGroup;
            // A triangle that is not within one group is kept only when showNoFacets is set, and
            // then goes to the groupless list.
            if (!same && !showNoFacets) continue;
            auto facet = FacetViewModel::create();
            facet->accountA = placedAt(positions, points[static_cast<std::size_t>(triangle.p0())]);
            facet->accountB = placedAt(positions, points[static_cast<std::size_t>(triangle.p1())]);
            facet->accountC = placedAt(positions, points[static_cast<std::size_t>(triangle.p2())]);
            if (same)
                result->displayGroups[static_cast<std::size_t>(triangle.group())]->facets.push_back(std::move(facet));
            else result->grouplessFacets.push_back(std::move(facet));
        }
    }

    if (accountConnectionType == AccountConnectionType::showAllConnection) {
        // Neighbouring hull triangles share an edge, so each drawn line is noted at both ends.
        // After 2–5 is drawn, `drawn[2]` holds 5 and `drawn[5]` holds 2, so meeting it again as
        // 5–2 is skipped.
        std::vector<std::vector<std::int64_t>> drawn(points.size());
        // The hull is computed here on its own, so this pass works with showFacets off.
        for (auto& triangle : generator->quickHullIndices(points).triangles) {
            triangle.updateGroups(groupsOf(triangle, pointGroups));
            for (const auto& line : triangle.lines()) {
                auto& fromFirst = drawn[static_cast<std::size_t>(line.p0())];
                if (std::find(fromFirst.begin(), fromFirst.end(), line.p1()) != fromFirst.end()) continue;
                fromFirst.push_back(line.p1());
                drawn[static_cast<std::size_t>(line.p1())].push_back(line.p0());
                auto connection = VizUserAccountConnectionViewModel::create();
                connection->accountA = placedAt(positions, points[static_cast<std::size_t>(line.p0())]);
                connection->accountB = placedAt(positions, points[static_cast<std::size_t>(line.p1())]);
                // Both ends share a group in this case, so the first entry is enough to find the
                // model.
                if (line.status() == IndexTriangle::Status::sameGroup)
                    result->displayGroups[static_cast<std::size_t>(line.groups()[0])]->accountConnections.push_back(
                        std::move(connection));
                else result->grouplessConnections.push_back(std::move(connection));
            }
        }
    }
    return result;
}

}  // namespace viz
