#pragma once
// How a login attempt ended, as the login dialog reads it.

namespace forms {

enum class LoginOutcome {
  Connected,       // logged in; the state holds the connection and the parameters
  BadCredentials,  // the database refused the user or password: the caller counts a failed attempt
  Refused,         // another cause (missing table, foreign database, map library ...), already shown
  Ended            // the program was ended (取消 in first use, No to a question that ends it)
};

}  // namespace forms
