#pragma once

#include <cstddef>
#include <vector>

// What a long run samples once a minute of its virtual time, and how it must level off.

namespace kelvard {

struct Sample {
  double residentMegabytes = 0;  // of the whole process, every client together
  size_t objects = 0, components = 0, views = 0, bodies = 0, sequences = 0;
};

/// The process's resident memory now, with no counts yet.
Sample sampleTheProcess();
/// Adds the current application's live objects and components, network views, physics bodies and colliders,
/// sequences and delayed calls.
void addCounts(Sample& sample);
void print(int minute, const Sample& sample);
/// Fails the test for each measure whose most in the last third of the run passes the most of the middle third by
/// more than a tenth and its own slack.
void expectLevelsOff(const std::vector<Sample>& samples);

}  // namespace kelvard
