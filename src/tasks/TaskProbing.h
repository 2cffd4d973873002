#pragma once
// The task list's side of probing: every new row is probed beside the window, and the
// result is written into the row of that file, wherever the row has moved meanwhile.
// A row removed before its result arrives simply gets nothing.
#include "tasks/ProbeQueue.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class TaskListView;

class TaskProbing : public QObject {
    Q_OBJECT
public:
    TaskProbing(TaskListView& list, FileProberFactory factory, int workers, QObject* parent = nullptr);
    ~TaskProbing() override;

    // Probes the file of the row captioned `caption`; `inputFile` is its path as the
    // encoder gets it.
    void Probe(const QString& caption, const std::string& inputFile);
    // The row of this caption is gone: its pending probe is dropped.
    void Forget(const QString& caption);
    // The list was cleared.
    void ForgetAll();
    // Rows still waiting for their probe.
    int Pending() const { return static_cast<int>(tickets_.size()); }

signals:
    void PendingChanged(int pending);

private:
    // The caption of a probe out and the row it had when the probe was asked for.
    struct Asked {
        QString caption;
        int row = -1;
    };
    void Apply(quint64 ticket, const std::optional<ProbeResult>& result, const Asked& asked);
    int RowOf(const Asked& asked) const;

    TaskListView& list_;
    std::unique_ptr<ProbeQueue> queue_;
    QHash<QString, quint64> tickets_;
    QHash<quint64, Asked> asked_;
};
