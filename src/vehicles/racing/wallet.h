#pragma once

namespace kelvard {

/// The experience that drifts and prizes pay in and the garage spends. Every change reaches both the stored
/// "Experience" and the account record, so that the account's next save keeps it.
namespace wallet {

/// 0 when nothing is stored yet.
int cash();
bool exists();
void setCash(int amount);
void add(int amount);
/// False, and nothing spent, when the wallet holds less than `price`.
bool spend(int price);

}  // namespace wallet
}  // namespace kelvard
