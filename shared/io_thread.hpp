// A second thread for file transfers: it reads or writes one block while
// the program works on another.
//
// One transfer is in flight at a time.  Read and Write hand the thread a
// block; Wait waits until the transfer is done.  The block must stay
// untouched until Wait has returned.  The thread takes none of the signals a
// program handles (Ctrl-C, the terminal's, the ending ones), so they reach
// the main thread as before; SIGPIPE and SIGXFSZ, which a failed write
// raises in the thread that made it, act as they would there.
#ifndef LADLE_SHARED_IO_THREAD_HPP
#define LADLE_SHARED_IO_THREAD_HPP

#include <pthread.h>

#include <cstddef>

class IoThread {
 public:
  IoThread() = default;
  IoThread(const IoThread&) = delete;
  IoThread& operator=(const IoThread&) = delete;
  ~IoThread() { Stop(); }

  // Starts the thread.  False when no thread could be made: the caller then
  // transfers for itself.
  bool Start();
  // True from a Read or Write until Wait has returned.
  bool Busy() const { return busy_; }

  // A read of up to `size` bytes into `into` (ReadRetrying); then, in
  // the thread, `then(into, bytes read, context)` when it read any.
  using AfterRead = void (*)(const char* block, std::size_t size, void* context);
  void Read(int fd, char* into, std::size_t size, AfterRead then = nullptr,
            void* context = nullptr);
  // A write of all of `data` (WriteAll, retried_calls.hpp).
  void Write(int fd, const char* data, std::size_t size);
  // Waits for the transfer in flight.  A read gives the bytes read (0 at the
  // end of the file), a write 0; a failure gives -errno.  0 when idle.
  long Wait();

  // Ends the thread after the transfer in flight; Start may follow again.
  void Stop();

 private:
  static void* Run(void* self);
  void Hand(int fd, char* block, std::size_t size, bool write, AfterRead then, void* context);

  pthread_t thread_{};
  bool started_ = false;
  bool busy_ = false;  // the main thread's own view: handed, not yet waited for
  // Shared with the thread, under lock_.
  pthread_mutex_t lock_ = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed_ = PTHREAD_COND_INITIALIZER;
  int fd_ = -1;
  char* block_ = nullptr;
  std::size_t size_ = 0;
  bool write_ = false;
  AfterRead then_ = nullptr;
  void* context_ = nullptr;
  bool handed_ = false;  // a transfer waits for the thread
  bool done_ = false;    // the thread has made it; result_ holds the outcome
  bool stop_ = false;
  long result_ = 0;
};

#endif  // LADLE_SHARED_IO_THREAD_HPP
