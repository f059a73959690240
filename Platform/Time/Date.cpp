/*
 * Takes the current moment from the shared Scheduler's clock, not directly from the system's.
 */
#include "Platform/Time/Date.h"

#include "Platform/Dispatch/Scheduler.h"

namespace platform {

Date Date::now() { return Date(Scheduler::shared().dateNow()); }

}  // namespace platform
