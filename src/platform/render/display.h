#pragma once

#include <string>
#include <vector>

namespace kelvard {

/// Pixels.
struct Resolution {
  int width = 1280, height = 720;

  bool operator==(const Resolution&) const = default;
};

/// The device that shows an application, and through which it reaches the desktop or phone around it.
class Display {
 public:
  virtual ~Display() = default;

  /// Once a frame, with the application current.
  virtual void present() = 0;
  virtual Resolution size() const = 0;
  virtual bool isFullScreen() const = 0;
  virtual void setMode(Resolution size, bool fullScreen) = 0;
  /// Those on offer, from the smallest; never empty.
  virtual std::vector<Resolution> resolutions() const = 0;
  virtual void openUrl(const std::string& url) = 0;
};

/// Has a size and draws nothing. `OffscreenRenderer` takes a picture when one is wanted.
class HeadlessDisplay final : public Display {
 public:
  explicit HeadlessDisplay(Resolution size = {}) : size_(size) {}

  void present() override {}
  Resolution size() const override { return size_; }
  bool isFullScreen() const override { return fullScreen_; }
  void setMode(Resolution size, bool fullScreen) override {
    size_ = size;
    fullScreen_ = fullScreen;
  }
  std::vector<Resolution> resolutions() const override { return {{1024, 768}, {1280, 720}, {2400, 1080}}; }
  void openUrl(const std::string& url) override { openedUrls_.push_back(url); }

  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

 private:
  Resolution size_;
  bool fullScreen_ = false;
  std::vector<std::string> openedUrls_;
};

}  // namespace kelvard
