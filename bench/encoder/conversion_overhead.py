#!/usr/bin/env python3
"""Conversion overhead of vencore.dll against ffmpeg run directly with the arguments the
adapter passes on, on a generated 10-second 640x480 clip. Target: median ratio <= 1.03.

Usage: conversion_overhead.py [path/to/vencore.dll]   (default: build/vencore.dll)
The last line printed is the median ratio."""

import os

from bench_common import adapter_path, make_clip, paired_median_ratio, temporary_directory

PAIRS = 25

with temporary_directory() as directory:
    clip = make_clip(directory)
    adapter_output = os.path.join(directory, "adapter out.avi")
    direct_output = os.path.join(directory, "direct out.avi")
    # A profile's classic words, and what the adapter makes of them.
    adapter = [adapter_path(), "-y", "-i", clip, "-vcodec", "mpeg4", "-b", "800k",
               "-acodec", "libmp3lame", "-ab", "128k", "-ar", "44100", adapter_output]
    direct = ["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-i", "file:" + clip,
              "-c:v", "mpeg4", "-b:v", "800k", "-c:a", "libmp3lame", "-b:a", "128k", "-ar", "44100",
              "file:" + direct_output]
    ratio = paired_median_ratio(adapter, direct, PAIRS)
    print(f"conversion median ratio adapter/ffmpeg: {ratio:.3f}")
