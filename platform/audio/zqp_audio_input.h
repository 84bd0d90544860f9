// Audio input: the machine's default capture device delivering 32-bit
// float samples (the channels interleaved) to a callback on the input's
// own thread. Backed by ALSA when the build has it (the device name is a
// setting, "default" until set; tests use ALSA's "null" device); a
// simulated input lets tests deliver samples themselves, and a factory
// setting lets them put it in the place of the real one.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

// Called on the input's thread with `count` interleaved samples.
using ZQP_Audio_Callback = void (*)(void *context, const float *samples, uint32_t count);

class ZQP_Audio_Input {
 public:
  virtual ~ZQP_Audio_Input();
  // Starts delivering; NO with `report` set when the device cannot start.
  virtual bool start(ZQP_Audio_Callback callback, void *context, std::string *report) = 0;
  // Stops; no callback runs once it returns.
  virtual void stop() = 0;
  // The nominal rate (0 when the device has none) and the channel count.
  virtual double sample_rate() const = 0;
  virtual uint32_t channel_count() const = 0;
};

// Delivers what the test hands it, on the test's thread, while started.
class ZQP_Simulated_Audio_Input : public ZQP_Audio_Input {
 public:
  ZQP_Simulated_Audio_Input(double rate, uint32_t channels);
  bool start(ZQP_Audio_Callback callback, void *context, std::string *report) override;
  void stop() override;
  double sample_rate() const override { return rate_; }
  uint32_t channel_count() const override { return channels_; }
  // One cycle of the input: the callback with the samples (nothing when
  // stopped). Answers whether it was delivered.
  bool deliver(const float *samples, uint32_t count);
  bool started() const;

 private:
  double rate_;
  uint32_t channels_;
  struct State;
  std::shared_ptr<State> state_;
};

// Makes the default input, not started; nil with `report` set when there
// is none. A factory set for tests is used in its place.
std::unique_ptr<ZQP_Audio_Input> ZQP_open_default_audio_input(std::string *report);
using ZQP_Audio_Input_Factory = std::unique_ptr<ZQP_Audio_Input> (*)(std::string *report);
// Answers the factory it replaces; nil restores the system's input.
ZQP_Audio_Input_Factory ZQP_set_audio_input_factory(ZQP_Audio_Input_Factory factory);
// The capture device name of the system input; nil or "" restores "default".
void ZQP_set_audio_device_name(const char *name);
// Whether this build captures through ALSA.
bool ZQP_audio_has_system_input(void);
