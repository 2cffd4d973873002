#include "tasks/TaskProbing.h"

#include "tasks/NewTask.h"
#include "tasks/TaskListView.h"
#include "tasks/TaskRecord.h"

TaskProbing::TaskProbing(TaskListView& list, FileProberFactory factory, int workers, QObject* parent)
    : QObject(parent), list_(list), queue_(std::make_unique<ProbeQueue>(std::move(factory), workers))
{
    connect(queue_.get(), &ProbeQueue::Probed, this,
            [this](quint64 ticket, const std::string&, const std::optional<ProbeResult>& result) {
                const auto caption = captions_.find(ticket);
                if (caption == captions_.end())
                    return;
                const QString text = caption.value();
                captions_.erase(caption);
                Apply(ticket, result, text);
            });
}

TaskProbing::~TaskProbing() = default;

void TaskProbing::Probe(const QString& caption, const std::string& inputFile)
{
    Forget(caption);
    const quint64 ticket = queue_->Add(inputFile);
    tickets_.insert(caption, ticket);
    captions_.insert(ticket, caption);
    emit PendingChanged(Pending());
}

void TaskProbing::Forget(const QString& caption)
{
    const auto ticket = tickets_.find(caption);
    if (ticket == tickets_.end())
        return;
    queue_->Cancel(ticket.value());
    captions_.remove(ticket.value());
    tickets_.erase(ticket);
    emit PendingChanged(Pending());
}

void TaskProbing::ForgetAll()
{
    if (tickets_.isEmpty())
        return;
    queue_->CancelAll();
    tickets_.clear();
    captions_.clear();
    emit PendingChanged(0);
}

void TaskProbing::Apply(quint64 ticket, const std::optional<ProbeResult>& result, const QString& caption)
{
    if (tickets_.value(caption) != ticket)
        return;
    tickets_.remove(caption);
    const int row = list_.FindCaption(caption);
    if (row >= 0) {
        ltvItemData record;
        list_.ReadTask(row, TaskField::All, record);
        ApplyProbeResult(record, result);
        list_.WriteTask(row, TaskField::All, record);
        if (OnRowProbed)
            OnRowProbed(row);
    }
    emit PendingChanged(Pending());
}
