#pragma once
// Contract checks, for rules our own code must keep (a dead Ref dereferenced, a singleton used
// before it exists). Expected failures from outside (a bad record, no network) are not contracts:
// they come back as values and are handled where they enter.
//
// ENGINE_ASSERT(cond, message): with ENGINE_CONTRACTS (every build but the one handed to players)
// a broken rule prints the message with file and line and aborts, so tests stop at the caller's
// fault; without it the message is logged and the function returns at once.
// ENGINE_ASSERT_OR(cond, message, value) is the same for functions that return `value` then.

namespace engine::detail {
[[noreturn]] void ContractBroken(const char* message, const char* file, int line);
void ContractLogged(const char* message, const char* file, int line);
}  // namespace engine::detail

#ifndef ENGINE_CONTRACTS
#define ENGINE_CONTRACTS 1
#endif

#if ENGINE_CONTRACTS
#define ENGINE_CONTRACT_FAILED_(message, ...) ::engine::detail::ContractBroken(message, __FILE__, __LINE__)
#else
#define ENGINE_CONTRACT_FAILED_(message, ...)                         \
    do {                                                              \
        ::engine::detail::ContractLogged(message, __FILE__, __LINE__); \
        return __VA_ARGS__;                                           \
    } while (0)
#endif

#define ENGINE_ASSERT(cond, message)                 \
    do {                                             \
        if (!(cond)) [[unlikely]]                    \
            ENGINE_CONTRACT_FAILED_(message);        \
    } while (0)

#define ENGINE_ASSERT_OR(cond, message, value)       \
    do {                                             \
        if (!(cond)) [[unlikely]]                    \
            ENGINE_CONTRACT_FAILED_(message, value); \
    } while (0)
