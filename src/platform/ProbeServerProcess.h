#pragma once
// The encoder as a long-lived probe server: a child process that takes requests on its
// standard input and answers on its standard output, for as many files as the caller
// sends it. Qt-free.
//
// Unlike EncoderProcess, the requests need a way in: the server gets a channel for its
// standard input, and its standard error goes nowhere (its answers must not be mixed
// with messages). It runs in a process group of its own, and Terminate() ends the
// whole group, so that a server stuck on a file can be replaced at once.
//
// The encoder asks to be ended when the thread that started it ends (parent-death
// signal): start it from the thread that will use it, one that lives as long as it.
#include "platform/EncoderProcess.h"

#include <memory>
#include <string>
#include <vector>

class ProbeServerProcess {
public:
    static constexpr int ReadEnded = 0;      // its output is closed: the server has ended
    static constexpr int ReadTimedOut = -1;  // nothing arrived within the wait

    virtual ~ProbeServerProcess() = default;

    // Starts `program` with `arguments` (without the program's name). False when the
    // process or its channels cannot be created. A server that runs already is ended
    // first.
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments) = 0;

    // Writes all of data to the server's standard input, waiting at most waitMs for room.
    // False when the server no longer reads (it has ended) or the wait passed.
    virtual bool Write(const std::string& data, int waitMs) = 0;

    // Reads at most maxBytes of the server's standard output into buffer, waiting at most
    // waitMs. Returns the number of bytes read (> 0), ReadEnded, or ReadTimedOut.
    virtual int Read(char* buffer, int maxBytes, int waitMs) = 0;

    // Kills the server and its whole process group. Does not wait.
    virtual void Terminate() = 0;

    // Waits for the server to end and tells how it ended; blocks while it still runs,
    // so call it after ReadEnded or Terminate(). Later calls give the same.
    virtual EncoderExit Wait() = 0;

    virtual bool Running() const = 0;
};

// The real implementation (a spawned process with a socket on its standard input and a
// pipe on its standard output). Destroying it ends and reaps the server.
std::unique_ptr<ProbeServerProcess> CreatePosixProbeServerProcess();
