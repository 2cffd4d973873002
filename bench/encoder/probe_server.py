#!/usr/bin/env python3
"""Probing many files: N copies of a short generated clip through one
`vencore.dll --probe-server` against `vencore.dll -i` run once per file, one after the
other, as a probe worker would do either way. Rounds alternate which side goes first; the
server side includes starting the server.

Usage: probe_server.py [path/to/vencore.dll] [copies]   (defaults: build/vencore.dll, 40)
The last lines printed are the per-file times and the median ratio server / -i."""

import os
import shutil
import statistics
import subprocess
import sys
import time

from bench_common import adapter_path, make_clip, temporary_directory

ROUNDS = 7
GREETING = b"vencore probe-server 1\n"


def copies_wanted():
    return int(sys.argv[2]) if len(sys.argv) > 2 else 40


def probe_one_by_one(adapter, paths):
    """Seconds for `-i` on each path in turn; the outputs, to check the server against."""
    start = time.perf_counter()
    outputs = [subprocess.run([adapter, "-i", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout
               for path in paths]
    return time.perf_counter() - start, outputs


def read_exactly(stream, count):
    data = b""
    while len(data) < count:
        chunk = stream.read(count - len(data))
        if not chunk:
            raise RuntimeError("the probe server ended in the middle of a report")
        data += chunk
    return data


def probe_through_server(adapter, paths):
    """Seconds for one server to answer every path, asked one at a time as a worker asks."""
    start = time.perf_counter()
    server = subprocess.Popen([adapter, "--probe-server"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    if server.stdout.readline() != GREETING:
        raise RuntimeError("this vencore.dll has no probe server mode")
    reports = []
    for path in paths:
        server.stdin.write(os.fsencode(path) + b"\0")
        server.stdin.flush()
        header = server.stdout.readline().split()
        reports.append(read_exactly(server.stdout, int(header[2])))
    server.stdin.close()
    server.wait()
    return time.perf_counter() - start, reports


with temporary_directory() as directory:
    adapter = adapter_path()
    clip = make_clip(directory, seconds=2, size="320x240")
    paths = []
    for index in range(copies_wanted()):
        path = os.path.join(directory, f"copy {index:03d}.avi")
        shutil.copyfile(clip, path)
        paths.append(path)

    probe_one_by_one(adapter, paths[:3])  # warm-up: caches and the libraries in memory
    probe_through_server(adapter, paths[:3])
    ratios, server_times, classic_times = [], [], []
    mismatches = 0
    for index in range(ROUNDS):
        if index % 2 == 0:
            server_seconds, reports = probe_through_server(adapter, paths)
            classic_seconds, outputs = probe_one_by_one(adapter, paths)
        else:
            classic_seconds, outputs = probe_one_by_one(adapter, paths)
            server_seconds, reports = probe_through_server(adapter, paths)
        mismatches += sum(1 for report, output in zip(reports, outputs) if report != output)
        server_times.append(server_seconds)
        classic_times.append(classic_seconds)
        ratios.append(server_seconds / classic_seconds)
        print(f"round {index + 1}: {len(paths)} files, server {server_seconds:.3f} s, "
              f"-i one by one {classic_seconds:.3f} s, ratio {ratios[-1]:.3f}")
    if mismatches:
        print(f"WARNING: {mismatches} server reports differ from -i")
    per_file = 1000.0 / len(paths)
    print(f"median per file: server {statistics.median(server_times) * per_file:.1f} ms, "
          f"-i {statistics.median(classic_times) * per_file:.1f} ms")
    print(f"probe server median ratio server/-i: {statistics.median(ratios):.3f}")
