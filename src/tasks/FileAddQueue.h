#pragma once
// Adds files to the task list a slice at a time through the event loop, so that a
// folder or a command line of ten thousand files never holds the window still: each
// slice ends after a few milliseconds, and the window paints and takes input between
// slices. A small add is done by the time Add returns.
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class FileAddQueue : public QObject {
public:
    using AddOne = std::function<void(const QString& path)>;

    FileAddQueue(AddOne add, QObject* parent = nullptr);

    // Adds the first of `paths` at once and the rest in later turns of the event loop,
    // after any files still waiting, in order.
    void Add(const QStringList& paths);
    // Adds every waiting file now (before a run takes the list as it is).
    void Finish();
    // Forgets the waiting files (the list was cleared, or every file is in).
    void Cancel();
    bool Busy() const { return next_ < waiting_.size(); }

private:
    // Adds files for about `sliceMs` milliseconds (a first few at least).
    void AddSlice(qint64 sliceMs);

    AddOne add_;
    QStringList waiting_;
    qsizetype next_ = 0;
    QTimer timer_;
};
