// BoundedText<N>: a text of at most N characters held in place.
//
// Every assignment and append keeps the first characters up to N and drops
// the rest without a word, which is how every text field of both converters
// behaves.  Positions in the interface count from 1, as the file layouts do;
// a position outside the text reads as character 0 and writes nothing.
#ifndef LADLE_SHARED_FORMAT_BOUNDED_TEXT_HPP
#define LADLE_SHARED_FORMAT_BOUNDED_TEXT_HPP

#include <cstddef>
#include <cstring>
#include <string_view>

template <std::size_t N>
class BoundedText {
  static_assert(N > 0 && N <= 255, "bounded texts hold 1 to 255 characters");

 public:
  static constexpr std::size_t kMax = N;

  BoundedText() = default;
  BoundedText(std::string_view s) { Assign(s); }  // NOLINT: texts convert implicitly

  void Assign(std::string_view s) {
    length_ = s.size() < N ? s.size() : N;
    if (length_ > 0) std::memcpy(data_, s.data(), length_);  // an empty view may hold no data
  }
  BoundedText& operator=(std::string_view s) {
    Assign(s);
    return *this;
  }

  void Append(std::string_view s) {
    std::size_t room = N - length_;
    std::size_t n = s.size() < room ? s.size() : room;
    if (n > 0) std::memcpy(data_ + length_, s.data(), n);
    length_ += n;
  }
  void Append(char c) {
    if (length_ < N) data_[length_++] = c;
  }

  void Clear() { length_ = 0; }
  std::size_t Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  std::string_view View() const { return std::string_view(data_, length_); }
  operator std::string_view() const { return View(); }  // NOLINT

  // Character at 1-based position `pos`, or 0 when outside the text.
  char At(std::size_t pos) const { return pos >= 1 && pos <= length_ ? data_[pos - 1] : '\0'; }
  // Replaces the character at 1-based `pos`; nothing happens outside the text.
  void Set(std::size_t pos, char c) {
    if (pos >= 1 && pos <= length_) data_[pos - 1] = c;
  }
  char First() const { return At(1); }
  char Last() const { return At(length_); }

  // Keeps the first `n` characters.
  void Truncate(std::size_t n) {
    if (n < length_) length_ = n;
  }
  void DropLast() {
    if (length_ > 0) --length_;
  }
  void DropFirst() { Erase(1); }

  // Removes the character at 1-based `pos`; the rest moves one place left.
  void Erase(std::size_t pos) {
    if (pos < 1 || pos > length_) return;
    std::memmove(data_ + pos - 1, data_ + pos, length_ - pos);
    --length_;
  }
  // Inserts `c` before 1-based `pos` (length + 1 appends).  When the text is
  // full the last character falls off the end.
  void Insert(std::size_t pos, char c) {
    if (pos < 1 || pos > length_ + 1 || pos > N) return;
    std::size_t keep = length_ < N ? length_ : N - 1;
    std::memmove(data_ + pos, data_ + pos - 1, keep - (pos - 1));
    data_[pos - 1] = c;
    length_ = keep + 1;
  }

  bool operator==(std::string_view s) const { return View() == s; }
  bool operator!=(std::string_view s) const { return View() != s; }

 private:
  char data_[N] = {};
  std::size_t length_ = 0;
};

// Columns `from` to `to` (1-based, inclusive) of `line`, as far as the line
// reaches: a line that ends before `to` gives a shorter text, one that ends
// before `from` an empty one.
inline std::string_view Columns(std::string_view line, std::size_t from, std::size_t to) {
  if (from < 1) from = 1;
  if (from > line.size() || to < from) return std::string_view();
  std::size_t last = to < line.size() ? to : line.size();
  return line.substr(from - 1, last - from + 1);
}

// Columns `from` to the end of `line`.
inline std::string_view ColumnsFrom(std::string_view line, std::size_t from) {
  return Columns(line, from, line.size());
}

#endif  // LADLE_SHARED_FORMAT_BOUNDED_TEXT_HPP
