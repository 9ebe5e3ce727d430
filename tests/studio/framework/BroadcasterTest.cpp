#include "framework/Broadcaster.h"

#include <gtest/gtest.h>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

struct Observer : IObserver
{
    explicit Observer(std::function<void()> reaction) : react(std::move(reaction)) {}
    void OnNotify(Broadcaster*, EventCode, const std::string&) override { react(); }
    std::function<void()> react;
};

TEST(Broadcaster, CallsEachObserverOnceAndNoneThatLeftMeanwhile)
{
    auto broadcaster = std::make_unique<Broadcaster>();
    std::string calls;
    Observer removed([&] { calls += "removed "; });
    Observer remover([&] { calls += "remover ", broadcaster->RemoveObserver(&removed); });
    Observer destroyer([&] { calls += "destroyer ", broadcaster.reset(); });
    Observer late([&] { calls += "late "; });
    for (Observer* observer : {&remover, &remover, &removed, &destroyer, &late})
        broadcaster->AddObserver(observer);

    broadcaster->Notify(EventCode::StateChanged);
    EXPECT_EQ(calls, "remover destroyer ");
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi
