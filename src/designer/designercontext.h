#pragma once
// The process-wide state of the screen designer: where each screen's window was when it last
// closed, so that the screen opens again as it was left while the program runs.

#include "common/installedservice.h"
#include "designer/lcdobject.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace panolcd {

struct ScreenPlace {
    int zoom = 1;
    int width = 0; // of the window; 0 keeps the size a new window gets
    int height = 0;
    Scroll scroll;
};

// Places by project file and screen number.
class ScreenPlaces {
public:
    void Remember(const std::string& project, int screen, const ScreenPlace& place) {
        places_[{project, screen}] = place;
    }
    std::optional<ScreenPlace> Recall(const std::string& project, int screen) const {
        const auto found = places_.find({project, screen});
        return found != places_.end() ? std::optional(found->second) : std::nullopt;
    }

private:
    std::map<std::pair<std::string, int>, ScreenPlace> places_;
};

struct DesignerContext : InstalledService<DesignerContext> {
    ScreenPlaces screenPlaces;
};

inline DesignerContext& DesignerCtx() {
    return DesignerContext::Installed();
}

} // namespace panolcd
