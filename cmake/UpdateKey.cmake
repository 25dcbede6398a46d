# The key that every downloaded build must be signed with. MRLN_UPDATE_PUBLIC_KEY
# names an Ed25519 public key in PEM (as `openssl pkey -pubout` writes it); its
# bytes are compiled into the launcher. Without it the build makes a development
# key pair in the build folder once and uses its public half, so a build from a
# fresh checkout updates only from the local simulator, which signs with the
# private half.
set(MRLN_UPDATE_PUBLIC_KEY "" CACHE FILEPATH
    "Ed25519 public key (PEM) that update downloads are verified with; empty: a development pair in the build folder")

set(MRLN_UPDATE_DEV_KEY_DIR ${CMAKE_BINARY_DIR}/update-dev-key)
if(MRLN_UPDATE_PUBLIC_KEY)
  set(MRLN_UPDATE_KEY_FILE ${MRLN_UPDATE_PUBLIC_KEY})
  # Tests that sign builds need the matching private key; without one they skip.
  set(MRLN_UPDATE_TEST_PRIVATE_KEY "" CACHE FILEPATH
      "Private key matching MRLN_UPDATE_PUBLIC_KEY, for the tests that sign builds (optional)")
  set(MRLN_UPDATE_SIGNING_KEY ${MRLN_UPDATE_TEST_PRIVATE_KEY})
else()
  set(MRLN_UPDATE_KEY_FILE ${MRLN_UPDATE_DEV_KEY_DIR}/public.pem)
  set(MRLN_UPDATE_SIGNING_KEY ${MRLN_UPDATE_DEV_KEY_DIR}/private.pem)
  if(NOT EXISTS ${MRLN_UPDATE_KEY_FILE})
    find_program(OPENSSL_PROGRAM openssl REQUIRED)
    file(MAKE_DIRECTORY ${MRLN_UPDATE_DEV_KEY_DIR})
    execute_process(COMMAND ${OPENSSL_PROGRAM} genpkey -algorithm ed25519 -out ${MRLN_UPDATE_SIGNING_KEY}
                    RESULT_VARIABLE rc1)
    execute_process(COMMAND ${OPENSSL_PROGRAM} pkey -in ${MRLN_UPDATE_SIGNING_KEY} -pubout
                            -out ${MRLN_UPDATE_KEY_FILE}
                    RESULT_VARIABLE rc2)
    if(NOT rc1 EQUAL 0 OR NOT rc2 EQUAL 0)
      message(FATAL_ERROR "cannot make the development update key pair in ${MRLN_UPDATE_DEV_KEY_DIR}")
    endif()
    message(STATUS "Update key: made a development key pair in ${MRLN_UPDATE_DEV_KEY_DIR}")
  endif()
endif()

if(NOT EXISTS ${MRLN_UPDATE_KEY_FILE})
  message(FATAL_ERROR "MRLN_UPDATE_PUBLIC_KEY: no such file: ${MRLN_UPDATE_KEY_FILE}")
endif()
file(READ ${MRLN_UPDATE_KEY_FILE} MRLN_UPDATE_PUBLIC_KEY_PEM)
if(NOT MRLN_UPDATE_PUBLIC_KEY_PEM MATCHES "-----BEGIN PUBLIC KEY-----")
  message(FATAL_ERROR "MRLN_UPDATE_PUBLIC_KEY: ${MRLN_UPDATE_KEY_FILE} is not a PEM public key")
endif()
string(STRIP "${MRLN_UPDATE_PUBLIC_KEY_PEM}" MRLN_UPDATE_PUBLIC_KEY_PEM)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MRLN_UPDATE_KEY_FILE})
configure_file(${CMAKE_SOURCE_DIR}/cmake/UpdatePublicKey.h.in ${CMAKE_BINARY_DIR}/generated/UpdatePublicKey.h @ONLY)
