/*
 * Runs one transfer at a time on a second thread, with a mutex and one condition variable between
 * the two sides. Hand stores the request and sets handed_; Run takes it, transfers without the
 * lock, then stores result_ and sets done_, which Wait collects. Start must have succeeded before
 * a transfer is handed over, and Wait must return before the next one.
 */
#include "shared/io_thread.hpp"

#include <signal.h>

#include <initializer_list>

#include "shared/retried_calls.hpp"

namespace {

// The thread needs little stack: a read or a write and a wait.
constexpr std::size_t kStackSize = 64 * 1024;

}  // namespace

bool IoThread::Start() {
  if (started_) return true;
  handed_ = done_ = stop_ = busy_ = false;
  // The thread is made with every signal blocked but those a failed write
  // raises itself, and keeps that mask.
  sigset_t blocked, before;
  sigfillset(&blocked);
  for (int own : {SIGPIPE, SIGXFSZ, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigdelset(&blocked, own);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kStackSize);
  // A new thread inherits its creator's mask, so the mask changes only around pthread_create, and
  // the caller's comes back even when creation fails.
  pthread_sigmask(SIG_SETMASK, &blocked, &before);
  started_ = pthread_create(&thread_, &attributes, &IoThread::Run, this) == 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  pthread_attr_destroy(&attributes);
  return started_;
}

void IoThread::Hand(int fd, char* block, std::size_t size, bool write, AfterRead then,
                    void* context) {
  pthread_mutex_lock(&lock_);
  fd_ = fd;
  block_ = block;
  size_ = size;
  write_ = write;
  then_ = then;
  context_ = context;
  handed_ = true;
  done_ = false;
  pthread_cond_broadcast(&changed_);
  pthread_mutex_unlock(&lock_);
  // Set outside the lock: Run never touches it, only the calling side does.
  busy_ = true;
}

void IoThread::Read(int fd, char* into, std::size_t size, AfterRead then, void* context) {
  Hand(fd, into, size, false, then, context);
}

void IoThread::Write(int fd, const char* data, std::size_t size) {
  Hand(fd, const_cast<char*>(data), size, true, nullptr, nullptr);  // only read from
}

long IoThread::Wait() {
  if (!busy_) return 0;
  pthread_mutex_lock(&lock_);
  while (!done_) pthread_cond_wait(&changed_, &lock_);
  long result = result_;
  done_ = false;
  pthread_mutex_unlock(&lock_);
  busy_ = false;
  return result;
}

void IoThread::Stop() {
  if (!started_) return;
  pthread_mutex_lock(&lock_);
  stop_ = true;
  pthread_cond_broadcast(&changed_);
  pthread_mutex_unlock(&lock_);
  pthread_join(thread_, nullptr);
  started_ = busy_ = false;
}

void* IoThread::Run(void* self) {
  IoThread& t = *static_cast<IoThread*>(self);
  pthread_mutex_lock(&t.lock_);
  for (;;) {
    while (!t.handed_ && !t.stop_) pthread_cond_wait(&t.changed_, &t.lock_);
    // stop_ alone does not end the loop: a transfer handed over just before Stop is still made.
    if (!t.handed_) break;  // stopped, nothing left to do
    t.handed_ = false;
    // Copied under the lock, since the transfer below runs without it; holding it there would
    // block Stop for the whole transfer before it could set stop_.
    int fd = t.fd_;
    char* block = t.block_;
    std::size_t size = t.size_;
    bool write = t.write_;
    AfterRead then = t.then_;
    void* context = t.context_;
    pthread_mutex_unlock(&t.lock_);
    // WriteAll gives a positive errno, negated here so that both directions report a failure
    // alike: ENOSPC becomes -ENOSPC, and 0 stays 0.
    long result =
        write ? -static_cast<long>(WriteAll(fd, block, size)) : ReadRetrying(fd, block, size);
    if (!write && then != nullptr && result > 0)
      then(block, static_cast<std::size_t>(result), context);
    pthread_mutex_lock(&t.lock_);
    t.result_ = result;
    t.done_ = true;
    pthread_cond_broadcast(&t.changed_);
  }
  pthread_mutex_unlock(&t.lock_);
  return nullptr;
}
