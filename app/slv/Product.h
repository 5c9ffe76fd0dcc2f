// The product's name as the program shows it, reports it and names the
// user's folders and configuration file after it.
#ifndef SLV_PRODUCT_H
#define SLV_PRODUCT_H

namespace slv {

inline constexpr char const* ProductName = "Quillory Ziriredo 2";

} // namespace slv

#endif
