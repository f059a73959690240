#pragma once
// Answers the learning center with its tracks: from the local object store once this device has fetched them,
// otherwise (or when the store holds none) from the data service, whose reply then replaces the stored copy.
// The tracks are read afresh from the stored reply on every answer. Main thread only; holds no state.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/TrackModel.h"
#include "Platform/Core/Error.h"

class KESTROVA_APP_CORE_API TracksWorker {
public:
    using TrackList = std::vector<std::shared_ptr<TrackModel>>;
    using Completion = std::function<void(std::optional<TrackList>, std::optional<platform::Error>)>;

    TracksWorker() = default;
    virtual ~TracksWorker() = default;

    // Answers from the store before returning when it holds tracks; otherwise later, from the service's reply.
    virtual void getTracks(Completion closure);
    // The tracks of every stored reply, joined in fetch order; nothing when the store cannot be read.
    static void constructTracksFromCoreData(const std::function<void(std::optional<TrackList>)>& closure);

private:
    void getLearnTracksFromApi(Completion closure);
};
