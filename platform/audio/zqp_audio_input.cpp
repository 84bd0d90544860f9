/*
 * Opens a capture input from an installed factory if there is one, else from ALSA where the build
 * has it. The factory and the device name are process-wide settings under one mutex, read at each
 * open, so a change leaves inputs already open as they are. The ALSA input owns its device handle
 * and a reading thread that feeds the callback until stop() joins it. The simulated input has no
 * thread: deliver() runs the callback on its caller's thread.
 */
#include "platform/audio/zqp_audio_input.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#if ZQP_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

ZQP_Audio_Input::~ZQP_Audio_Input() = default;

// A null callback means stopped; the mutex keeps the callback and its context changing as a pair.
struct ZQP_Simulated_Audio_Input::State {
  std::mutex mutex;
  ZQP_Audio_Callback callback = nullptr;
  void *context = nullptr;
};

ZQP_Simulated_Audio_Input::ZQP_Simulated_Audio_Input(double rate, uint32_t channels)
    : rate_(rate), channels_(channels), state_(std::make_shared<State>()) {}

bool ZQP_Simulated_Audio_Input::start(ZQP_Audio_Callback callback, void *context, std::string *) {
  std::lock_guard<std::mutex> guard(state_->mutex);
  state_->callback = callback;
  state_->context = context;
  return true;
}

void ZQP_Simulated_Audio_Input::stop() {
  std::lock_guard<std::mutex> guard(state_->mutex);
  state_->callback = nullptr;
  state_->context = nullptr;
}

bool ZQP_Simulated_Audio_Input::started() const {
  std::lock_guard<std::mutex> guard(state_->mutex);
  return state_->callback != nullptr;
}

bool ZQP_Simulated_Audio_Input::deliver(const float *samples, uint32_t count) {
  std::lock_guard<std::mutex> guard(state_->mutex);
  if (!state_->callback) return false;
  // Runs with the lock held, so stop() cannot return in the middle of a callback. The callback
  // must not call back into this input, as the mutex is not recursive.
  state_->callback(state_->context, samples, count);
  return true;
}

namespace {

std::mutex zqp_audio_mutex;
ZQP_Audio_Input_Factory zqp_audio_factory = nullptr;
std::string zqp_audio_device = "default";

#if ZQP_HAVE_ALSA
// ALSA capture in interleaved floats on a reading thread of its own.
class Zqp_Alsa_Input : public ZQP_Audio_Input {
 public:
  explicit Zqp_Alsa_Input(snd_pcm_t *pcm, double rate, uint32_t channels)
      : pcm_(pcm), rate_(rate), channels_(channels) {}
  ~Zqp_Alsa_Input() override {
    // The reading thread must have ended before the handle it uses is closed.
    stop();
    snd_pcm_close(pcm_);
  }
  bool start(ZQP_Audio_Callback callback, void *context, std::string *report) override {
    if (running_.load()) return true;
    if (snd_pcm_prepare(pcm_) < 0 || snd_pcm_start(pcm_) < 0) {
      if (report) *report = "Audio data acquisition device could not start.\n";
      return false;
    }
    // Set before the thread exists; its loop would otherwise see false and end at once.
    running_.store(true);
    thread_ = std::thread([this, callback, context] {
      std::vector<float> frames(1024 * channels_);
      while (running_.load()) {
        snd_pcm_sframes_t n = snd_pcm_readi(pcm_, frames.data(), 1024);
        // The device is open in non-blocking mode, so a lack of data returns at once. Waiting at
        // most 10 ms avoids spinning and still brings the loop back to running_ soon after stop()
        // clears it.
        if (n == -EAGAIN || n == 0) {
          snd_pcm_wait(pcm_, 10);
          continue;
        }
        if (n < 0) {
          if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) break;
          continue;
        }
        // ALSA counts frames but the callback counts samples: 512 frames of 2 channels are passed
        // as 1024.
        callback(context, frames.data(), static_cast<uint32_t>(n) * channels_);
      }
    });
    return true;
  }
  void stop() override {
    // The exchange lets one call through to the join and makes a repeated stop, such as the
    // destructor's, do nothing. Not to be called from the callback, where the thread would join
    // itself.
    if (!running_.exchange(false)) return;
    if (thread_.joinable()) thread_.join();
    snd_pcm_drop(pcm_);
  }
  double sample_rate() const override { return rate_; }
  uint32_t channel_count() const override { return channels_; }

 private:
  snd_pcm_t *pcm_;
  double rate_;
  uint32_t channels_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

std::unique_ptr<ZQP_Audio_Input> zqp_open_alsa_input(const std::string &device, std::string *report) {
  snd_pcm_t *pcm = nullptr;
  if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0) {
    if (report) *report = "Audio data acquisition device could not be opened.\n";
    return nullptr;
  }
  unsigned int rate = 48000;
  unsigned int channels = 1;
  // The last two arguments allow ALSA to resample in software and ask for a latency of 100000
  // microseconds.
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED, channels, rate, 1, 100000) <
      0) {
    if (report) *report = "Audio data acquisition device stream configuration properties could not be determined.\n";
    snd_pcm_close(pcm);
    return nullptr;
  }
  return std::make_unique<Zqp_Alsa_Input>(pcm, static_cast<double>(rate), channels);
}
#endif

}  // namespace

ZQP_Audio_Input_Factory ZQP_set_audio_input_factory(ZQP_Audio_Input_Factory factory) {
  std::lock_guard<std::mutex> guard(zqp_audio_mutex);
  ZQP_Audio_Input_Factory previous = zqp_audio_factory;
  zqp_audio_factory = factory;
  return previous;
}

void ZQP_set_audio_device_name(const char *name) {
  std::lock_guard<std::mutex> guard(zqp_audio_mutex);
  zqp_audio_device = name && *name ? name : "default";
}

bool ZQP_audio_has_system_input(void) { return ZQP_HAVE_ALSA != 0; }

std::unique_ptr<ZQP_Audio_Input> ZQP_open_default_audio_input(std::string *report) {
  ZQP_Audio_Input_Factory factory;
  std::string device;
  {
    std::lock_guard<std::mutex> guard(zqp_audio_mutex);
    factory = zqp_audio_factory;
    device = zqp_audio_device;
  }
  // Called after the lock is released, so a factory may itself change these settings.
  if (factory) return factory(report);
#if ZQP_HAVE_ALSA
  return zqp_open_alsa_input(device, report);
#else
  (void)device;
  if (report) *report = "Audio data acquisition device could not be opened.\n";
  return nullptr;
#endif
}
