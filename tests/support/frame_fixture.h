#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frame/frame.h"
#include "support/fake_platform.h"

/// A fresh frame on a fake platform, as the start-up leaves it: all zero.
class FrameFixture : public ::testing::Test {
 protected:
  FrameFixture() { frame.platform = fake.platform(); }

  /// Makes the frame afresh on the same fake platform, for the next case of a table: the fake's
  /// files and records stay.
  void freshFrame() {
    frame = Frame{};
    frame.platform = fake.platform();
  }

  /// Opens the screen and creates the result file "eredmeny.txt", as a run does first.
  void openSinks() {
    openScreenSink(frame, frame.screen);
    createFileSink(frame, frame.resultFile, "eredmeny.txt");
  }

  /// What the result file holds now, and after the sink is closed.
  const std::string& resultFile() { return fake.files.files["eredmeny.txt"]; }
  std::string closedResultFile() {
    closeFileSink(frame, frame.resultFile);
    return resultFile();
  }

  /// Puts a file with `contents` into the fake file service.
  void addFile(const std::string& name, const std::string& contents) {
    fake.files.files[name] = contents;
  }

  FakePlatform fake;
  Frame frame{};
};
