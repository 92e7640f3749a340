// string.h: String, the engine's heap text of CP932 bytes. Its capacity grows in
// steps, and cutting it never separates the two bytes of a double-byte character.
#pragma once

class String {
 public:
  // Empty text in a buffer of the default capacity.
  String();
  // Empty text with room for n bytes (n = 0: the default reservation).
  explicit String(int capacity);
  // A copy of the text; null gives a string without buffer. A minimum above the
  // text's length reserves that much (plus the terminator).
  String(const char* text, int minimum = 0);
  String(const String& other, int minimum = 0);
  String& operator=(const String& other);
  ~String();

  int Length() const { return length_; }
  int Capacity() const { return capacity_; }
  // The text; "" when there is no buffer.
  const char* CStr() const { return buffer_ ? buffer_ : ""; }
  bool HasBuffer() const { return buffer_ != nullptr; }

  // The byte at pos for 0 <= pos < length, else 0.
  int At(int pos) const;
  // 1 when cutting before pos would separate a lead byte from its trail byte.
  int IsSplitAt(int pos) const;
  // First index >= pos holding the byte, at a character start; -1 when none.
  int FindChar(int byte, int pos) const;
  // First character position >= pos where the whole text occurs; -1 when none.
  int Find(const char* text, int pos) const;
  int FindString(const String& other, int pos) const;
  // <0, 0, >0 ignoring ASCII case.
  int CompareNoCase(const char* text) const;
  int CompareNoCaseString(const String& other) const;

  void Assign(const char* text);
  void AssignString(const String& other);
  void Append(const char* text);
  void AppendString(const String& other);
  // Every byte of the buffer but the last becomes the byte, the last NUL; the
  // length is left as it was.
  void Fill(int byte);
  void Truncate(int pos);
  void KeepRight(int n);
  void Mid(int start, int count);
  // Reallocate to the next step above n.
  bool Reserve(int n);
  // False when the allocation failed; the old text is then kept.
  bool Reallocate(int n);

  static void SetDefaultCapacity(int n);
  static void SetGrowthStep(int n);
  static int DefaultCapacity();
  static int GrowthStep();

 private:
  void CopyFrom(const char* text, int length, int minimum);
  void AssignBytes(const char* text, int length);
  void AppendBytes(const char* text, int length);

  char* buffer_ = nullptr;
  int length_ = 0;
  int capacity_ = 0;
};
