/*
 * Links the task list to a ProbeQueue. Probe hands a file to the queue and gets a ticket back.
 * tickets_ keeps the newest ticket of each caption. asked_ keeps, for each ticket, the caption and
 * the row the caption sat in. When the queue's Probed signal arrives, the result is merged into
 * that row's record through ReadTask and WriteTask. A result is dropped if its ticket is missing
 * from asked_ or is no longer its caption's newest, so Forget, ForgetAll and a second Probe of a
 * caption all throw away stale results. PendingChanged reports the size of tickets_ after each
 * change.
 */
#include "tasks/TaskProbing.h"

#include "tasks/NewTask.h"
#include "tasks/TaskListView.h"
#include "tasks/TaskRecord.h"

TaskProbing::TaskProbing(TaskListView& list, FileProberFactory factory, int workers, QObject* parent)
    : QObject(parent), list_(list), queue_(std::make_unique<ProbeQueue>(std::move(factory), workers))
{
    // Results of cancelled tickets are ignored, because Forget and ForgetAll take those tickets
    // out of asked_. The entry is copied before it is erased, since erasing invalidates the
    // iterator.
    connect(queue_.get(), &ProbeQueue::Probed, this,
            [this](quint64 ticket, const std::string&, const std::optional<ProbeResult>& result) {
                const auto asked = asked_.find(ticket);
                if (asked == asked_.end())
                    return;
                const Asked what = asked.value();
                asked_.erase(asked);
                Apply(ticket, result, what);
            });
}

TaskProbing::~TaskProbing() = default;

void TaskProbing::Probe(const QString& caption, const std::string& inputFile)
{
    // Probing a caption again cancels its older ticket first, so only the newest result can reach
    // the row.
    Forget(caption);
    const quint64 ticket = queue_->Add(inputFile);
    tickets_.insert(caption, ticket);
    // A new row is the last one: its result is written there without a search through
    // the list, unless rows have moved or gone meanwhile.
    const int last = list_.RowCount() - 1;
    // Example: with three rows, a new row "b.avi" is at index 2, so 2 is kept. If the last row has
    // another caption, -1 is kept and RowOf searches for the row later.
    asked_.insert(ticket, {caption, last >= 0 && list_.topLevelItem(last)->text(0) == caption ? last : -1});
    emit PendingChanged(Pending());
}

void TaskProbing::Forget(const QString& caption)
{
    const auto ticket = tickets_.find(caption);
    if (ticket == tickets_.end())
        return;
    queue_->Cancel(ticket.value());
    asked_.remove(ticket.value());
    tickets_.erase(ticket);
    emit PendingChanged(Pending());
}

void TaskProbing::ForgetAll()
{
    if (tickets_.isEmpty())
        return;
    queue_->CancelAll();
    tickets_.clear();
    asked_.clear();
    emit PendingChanged(0);
}

void TaskProbing::Apply(quint64 ticket, const std::optional<ProbeResult>& result, const Asked& asked)
{
    // Applies only while this ticket is still the caption's current one.
    if (tickets_.value(asked.caption) != ticket)
        return;
    tickets_.remove(asked.caption);
    const int row = RowOf(asked);
    if (row >= 0) {
        ltvItemData record;
        // The whole record is read first, so the fields the result leaves untouched are written
        // back unchanged.
        list_.ReadTask(row, TaskField::All, record);
        ApplyProbeResult(record, result);
        list_.WriteTask(row, TaskField::All, record);
    }
    emit PendingChanged(Pending());
}

int TaskProbing::RowOf(const Asked& asked) const
{
    // Captions are unique in the list, so the row still holding the caption is the row.
    if (asked.row >= 0 && asked.row < list_.RowCount() && list_.topLevelItem(asked.row)->text(0) == asked.caption)
        return asked.row;
    // Returns -1 once the row is gone; Apply then writes nothing.
    return list_.FindCaption(asked.caption);
}
