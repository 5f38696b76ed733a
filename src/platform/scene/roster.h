#pragma once

#include <cstddef>
#include <vector>

namespace kelvard {

/// A member's place in one `Roster`, kept by the member.
struct RosterPlace {
  int index = -1;
};

/// Members in the order they joined. Joining and leaving take constant time and are safe during a visit.
template <class T>
class Roster {
 public:
  void add(T& member, RosterPlace& place) {
    if (place.index >= 0) return;
    if (visitors_ == 0 && gaps_ > entries_.size() / 2) closeGaps();
    place.index = static_cast<int>(entries_.size());
    entries_.push_back({&member, &place, false});
  }

  void remove(RosterPlace& place) {
    if (place.index < 0) return;
    entries_[place.index] = {};
    place.index = -1;
    ++gaps_;
  }

  size_t size() const { return entries_.size() - gaps_; }

  /// A member at rest keeps its place but is passed by in visits, without its memory being read. It wakes when it
  /// leaves and joins again.
  void setResting(const RosterPlace& place, bool resting) {
    if (place.index >= 0) entries_[place.index].resting = resting;
  }

  /// Those who join during the visit are left for the next one.
  template <class Visit>
  void forEach(Visit&& visit) {
    const Visitor visitor(*this);
    for (size_t i = 0, count = entries_.size(); i < count; ++i) {
      if (T* member = entries_[i].member; member && !entries_[i].resting) visit(*member);
    }
  }

  template <class Test>
  T* findIf(Test&& test) const {
    for (const Entry& entry : entries_) {
      if (entry.member && test(*entry.member)) return entry.member;
    }
    return nullptr;
  }

 private:
  struct Entry {
    T* member = nullptr;
    RosterPlace* place = nullptr;
    bool resting = false;
  };
  struct Visitor {
    explicit Visitor(Roster& visited) : roster(visited) { ++roster.visitors_; }
    ~Visitor() { --roster.visitors_; }
    Roster& roster;
  };

  void closeGaps() {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.member; });
    for (size_t i = 0; i < entries_.size(); ++i) entries_[i].place->index = static_cast<int>(i);
    gaps_ = 0;
  }

  std::vector<Entry> entries_;
  size_t gaps_ = 0;
  int visitors_ = 0;
};

}  // namespace kelvard
