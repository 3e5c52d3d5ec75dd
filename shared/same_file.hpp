// Whether two file names reach one file.
#ifndef LADLE_SHARED_SAME_FILE_HPP
#define LADLE_SHARED_SAME_FILE_HPP

// True when both names exist and lead to one file: the same device and
// inode, through links or another spelling of the path too.  Writing an
// import file over the file being read would empty it before it is read.
bool SameFile(const char* first, const char* second);

#endif  // LADLE_SHARED_SAME_FILE_HPP
