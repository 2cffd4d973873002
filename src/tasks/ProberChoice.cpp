/*
 * Supplies the real ProberChoice unless another is installed: a ProbeServerProber per worker and
 * DefaultProbeWorkers workers.
 */
#include "tasks/ProberChoice.h"

#include "common/Installable.h"
#include "tasks/ProbeServerProber.h"

namespace {

class ServerProbers final : public ProberChoice {
public:
    FileProberFactory Probers(const std::string& encoderPath) override
    {
        // The path is copied into the factory, so each later call still has it.
        return [encoderPath] { return std::make_unique<ProbeServerProber>(encoderPath); };
    }
    int Workers() override { return DefaultProbeWorkers(); }
};

}  // namespace

ProberChoice& ProberChoice::instance()
{
    return InstalledOrReal<ProberChoice, ServerProbers>();
}

void ProberChoice::setInstance(ProberChoice* choice)
{
    InstalledInstance<ProberChoice>() = choice;
}
