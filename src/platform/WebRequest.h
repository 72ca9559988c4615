#pragma once
// A web GET with a timeout. The transfer runs off the main thread; its completion is delivered on
// the main thread at the end of a frame, so game code sees `isDone()` turn true between frames
// and the completion callback runs like any other frame callback:
//
//   auto request = WebRequest::Get("http://example.org/", 5.0);
//   co_await WaitUntil([request] { return request->isDone(); });
//   if (request->result() == WebResult::Success) ...
//
// On a virtual clock (headless runs) the frame after the start waits for the transfer, so a run
// stays repeatable. The setting `web.offline` makes every request end with a connection error.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace truck {

enum class WebResult {
  InProgress,
  Success,
  ConnectionError,      // no connection, timeout, refused, bad address
  ProtocolError,        // the server answered with an error status (400 and above)
  DataProcessingError,  // the answer could not be received whole (too large, write failure)
};

const char* ToString(WebResult result);

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  // Starts a GET of `url` (http or https) that gives up after `timeoutSeconds`.
  static std::shared_ptr<WebRequest> Get(std::string url, double timeoutSeconds,
                                         std::function<void(WebRequest&)> completed = {});

  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  WebResult result() const { return done_ ? result_ : WebResult::InProgress; }
  long responseCode() const { return responseCode_; }  // 0 without an answer
  const std::string& text() const { return body_; }
  const std::string& error() const { return error_; }
  // Ends the transfer early; it then completes with a connection error.
  void Abort() { abort_ = true; }

  // --- used by the device services ---
  WebRequest(std::string url, double timeout, std::function<void(WebRequest&)> completed);
  ~WebRequest();
  void StartTransfer();
  bool TransferFinished() const { return finished_.load(std::memory_order_acquire); }
  void WaitForTransfer();
  // Main thread: publishes the result and runs the completion callback.
  void Deliver();
  void FailAtOnce(std::string error);

 private:
  void Transfer();

  std::string url_;
  double timeout_;
  std::function<void(WebRequest&)> completed_;
  std::thread worker_;
  std::atomic<bool> finished_{false};
  std::atomic<bool> abort_{false};
  bool done_ = false;
  WebResult result_ = WebResult::InProgress;
  long responseCode_ = 0;
  std::string body_;
  std::string error_;
};

}  // namespace truck
