#pragma once
// The message classes of the tax authority's login service: the signed login ticket request sent
// and the login ticket response read back (what they hold is the login's business).

#include "einvoice/usoap.h"

#include <QString>

// The body of "loginCms": the Base64 of the signed login ticket request.
class loginCms_Type : public TObjetoSoap {
public:
  QString in0;
  void Describir(TDescriptorSoap& d) override { d.Texto("in0", in0); }
};

// The body of "loginCmsResponse": the login ticket response XML, as text.
class loginCmsResponse : public TObjetoSoap {
public:
  QString loginCmsReturn;
  void Describir(TDescriptorSoap& d) override { d.Texto("loginCmsReturn", loginCmsReturn); }
};

// Registers "loginCms" and "loginCmsResponse" in the login service's namespace. Idempotent.
void RegistrarTiposLoginCMS();
